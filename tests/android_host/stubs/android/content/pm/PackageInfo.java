package android.content.pm;

public class PackageInfo {
    public long lastUpdateTime;

    public PackageInfo() { throw new RuntimeException("Stub!"); }
}
