package org.hiddenten.game;

import android.opengl.GLSurfaceView;
import javax.microedition.khronos.egl.EGLConfig;
import javax.microedition.khronos.opengles.GL10;

/**
 * Runs the native game on GLSurfaceView's rendering thread: every native entry is called from here
 * (touches, keys, pause and resume arrive through queueEvent). The view draws continuously, and
 * each frame waits for the display's vertical sync when its buffer is swapped: the display paces
 * the game, and each frame advances it by the time since the last one.
 */
final class HiddenTenRenderer implements GLSurfaceView.Renderer {
    private final String contentDir;
    private final Runnable onGameEnded;
    private long lastFrame;  // 0: the next frame is the first after a start or a resume
    private boolean ended;
    // A recreated activity's resume runs before this renderer's surface exists: it waits for it.
    private boolean surfaceMade;
    private boolean resumeWaiting;

    HiddenTenRenderer(String contentDir, Runnable onGameEnded) {
        this.contentDir = contentDir;
        this.onGameEnded = onGameEnded;
    }

    @Override
    public void onSurfaceCreated(GL10 unused, EGLConfig config) {
        // At the start, and again whenever the EGL context was lost.
        nativeSetAssetRoot(contentDir);
        nativeSurfaceCreated();
        surfaceMade = true;
        if (resumeWaiting) {
            resumeWaiting = false;
            nativeOnResume();
        }
    }

    @Override
    public void onSurfaceChanged(GL10 unused, int width, int height) {
        // Only the first usable surface starts the game; later ones change nothing.
        nativeInit(width, height);
    }

    @Override
    public void onDrawFrame(GL10 unused) {
        long now = System.nanoTime();
        double seconds = lastFrame == 0 ? 0 : (now - lastFrame) / 1e9;
        lastFrame = now;
        if (!ended && !nativeRender(seconds)) {
            ended = true;
            onGameEnded.run();
        }
    }

    void touchesBegin(int[] ids, float[] xs, float[] ys) {
        nativeTouchesBegin(ids, xs, ys);
    }

    void touchesMove(int[] ids, float[] xs, float[] ys) {
        nativeTouchesMove(ids, xs, ys);
    }

    void touchesEnd(int[] ids, float[] xs, float[] ys) {
        nativeTouchesEnd(ids, xs, ys);
    }

    void touchesCancel(int[] ids, float[] xs, float[] ys) {
        nativeTouchesCancel(ids, xs, ys);
    }

    void backKey() {
        nativeKeyBack();
    }

    void pause() {
        resumeWaiting = false;
        nativeOnPause();
    }

    void resume() {
        lastFrame = 0;  // time spent away is not play
        if (!surfaceMade) {
            resumeWaiting = true;
            return;
        }
        nativeOnResume();
    }

    native void nativeSetAssetRoot(String dir);
    native void nativeSurfaceCreated();
    native void nativeInit(int width, int height);
    native boolean nativeRender(double seconds);
    native double nativeFrameInterval();
    native void nativeTouchesBegin(int[] ids, float[] xs, float[] ys);
    native void nativeTouchesMove(int[] ids, float[] xs, float[] ys);
    native void nativeTouchesEnd(int[] ids, float[] xs, float[] ys);
    native void nativeTouchesCancel(int[] ids, float[] xs, float[] ys);
    native void nativeKeyBack();
    native void nativeOnPause();
    native void nativeOnResume();
}
