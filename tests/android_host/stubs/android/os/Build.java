package android.os;

public class Build {
    public Build() { throw new RuntimeException("Stub!"); }

    public static class VERSION {
        // Not a constant, as on a device: the checks against it stay in the code.
        public static final int SDK_INT = stub();

        private static int stub() { throw new RuntimeException("Stub!"); }

        public VERSION() { throw new RuntimeException("Stub!"); }
    }

    public static class VERSION_CODES {
        public static final int O = 26;
        public static final int P = 28;
        public static final int R = 30;
        public static final int TIRAMISU = 33;

        public VERSION_CODES() { throw new RuntimeException("Stub!"); }
    }
}
