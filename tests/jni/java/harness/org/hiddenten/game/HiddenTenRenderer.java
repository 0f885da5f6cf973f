package org.hiddenten.game;

import android.content.res.AssetManager;

/**
 * The desktop JVM's stand-in for the Android renderer: the same class name and
 * the same native methods (a test keeps the two lists equal), without the GL
 * surface around them. The tests call the natives as the rendering thread would.
 */
final class HiddenTenRenderer {
    native void nativeSetAssetManager(AssetManager assets);
    native void nativeSetAssetRoot(String dir);
    native void nativeSurfaceCreated();
    native void nativeInit(int width, int height);
    native boolean nativeRender(double seconds);
    native double nativeFrameInterval();
    native double nativeFrameDue();
    native void nativeTouchesBegin(int[] ids, float[] xs, float[] ys);
    native void nativeTouchesMove(int[] ids, float[] xs, float[] ys);
    native void nativeTouchesEnd(int[] ids, float[] xs, float[] ys);
    native void nativeTouchesCancel(int[] ids, float[] xs, float[] ys);
    native void nativeKeyBack();
    native void nativeOnPause();
    native void nativeOnResume();
    native void nativeSoundFocus(int level);
}
