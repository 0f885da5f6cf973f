package android.content;

import android.content.pm.PackageManager;
import android.content.res.AssetManager;
import java.io.File;

public abstract class Context {
    public static final String AUDIO_SERVICE = "audio";

    public Context() { throw new RuntimeException("Stub!"); }
    public abstract AssetManager getAssets();
    public abstract PackageManager getPackageManager();
    public abstract String getPackageName();
    public abstract File getFilesDir();
    public abstract Object getSystemService(String name);
    public final String getString(int resId) { throw new RuntimeException("Stub!"); }
}
