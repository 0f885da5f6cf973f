package android.view;

public final class WindowInsets {
    WindowInsets() { throw new RuntimeException("Stub!"); }
    public DisplayCutout getDisplayCutout() { throw new RuntimeException("Stub!"); }

    public static final class Type {
        Type() { throw new RuntimeException("Stub!"); }
        public static int systemBars() { throw new RuntimeException("Stub!"); }
    }
}
