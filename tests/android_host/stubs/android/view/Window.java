package android.view;

public abstract class Window {
    public Window() { throw new RuntimeException("Stub!"); }
    public void addFlags(int flags) { throw new RuntimeException("Stub!"); }
    public final WindowManager.LayoutParams getAttributes() { throw new RuntimeException("Stub!"); }
    public void setAttributes(WindowManager.LayoutParams a) { throw new RuntimeException("Stub!"); }
    public abstract View getDecorView();
    public void setDecorFitsSystemWindows(boolean decorFitsSystemWindows) { throw new RuntimeException("Stub!"); }
    public WindowInsetsController getInsetsController() { throw new RuntimeException("Stub!"); }
}
