package org.hiddenten.game;

import android.content.Context;
import android.content.pm.PackageManager;
import android.content.res.AssetManager;
import android.util.Log;
import java.io.File;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;

/**
 * The game reads its pictures, sounds and particle files from a folder by name; inside the APK
 * they are assets. They are copied once per installed version into the app's own files.
 */
final class ContentUnpacker {
    private static final String CONTENT = "content";  // the assets' folder, and the copy's

    private ContentUnpacker() {}

    /** The folder holding the content; on a failure, what could be copied (the game logs the rest). */
    static String unpack(Context context) {
        File target = new File(context.getFilesDir(), CONTENT);
        File stamp = new File(target, ".installed");
        String version = installedVersion(context);
        if (version.equals(read(stamp))) return target.getPath();
        try {
            copy(context.getAssets(), CONTENT, target);
            try (OutputStream out = new FileOutputStream(stamp)) {
                out.write(version.getBytes("UTF-8"));
            }
        } catch (IOException e) {
            Log.e(HiddenTenActivity.TAG, "content could not be unpacked: " + e);
        }
        return target.getPath();
    }

    private static void copy(AssetManager assets, String path, File target) throws IOException {
        String[] names = assets.list(path);
        if (names == null || names.length == 0) {
            try (InputStream in = assets.open(path); OutputStream out = new FileOutputStream(target)) {
                byte[] buffer = new byte[64 * 1024];
                for (int n; (n = in.read(buffer)) > 0; ) out.write(buffer, 0, n);
            }
            return;
        }
        if (!target.isDirectory() && !target.mkdirs()) throw new IOException("cannot make " + target);
        for (String name : names) copy(assets, path + "/" + name, new File(target, name));
    }

    private static String installedVersion(Context context) {
        try {
            return Long.toString(context.getPackageManager()
                    .getPackageInfo(context.getPackageName(), 0).lastUpdateTime);
        } catch (PackageManager.NameNotFoundException e) {
            return "unknown";
        }
    }

    private static String read(File file) {
        try (InputStream in = new java.io.FileInputStream(file)) {
            byte[] bytes = new byte[64];
            int n = in.read(bytes);
            return n > 0 ? new String(bytes, 0, n, "UTF-8") : "";
        } catch (IOException e) {
            return "";
        }
    }
}
