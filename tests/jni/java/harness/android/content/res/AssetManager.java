package android.content.res;

/**
 * The desktop JVM's stand-in for the APK's assets: a folder that plays them (the native side's
 * stand-in asset manager reads this field; engine/platform/jvm/NdkAssetsStandIn.cpp).
 */
public final class AssetManager {
    final String folder;

    public AssetManager(String folder) {
        this.folder = folder;
    }
}
