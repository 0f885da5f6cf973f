package org.hiddenten.game;

import android.content.res.AssetManager;
import android.opengl.GLSurfaceView;
import javax.microedition.khronos.egl.EGLConfig;
import javax.microedition.khronos.opengles.GL10;

/**
 * Runs the native game on GLSurfaceView's rendering thread: every native entry is called from here
 * (touches, keys, pause and resume arrive through queueEvent). The view renders on demand: after
 * each frame the game says when the next is due (at once while something moves, at its next
 * timer, or at the next input), and only then is one asked for; each frame waits for the display's
 * vertical sync when its buffer is swapped, and advances the game by the time since the last one.
 */
final class HiddenTenRenderer implements GLSurfaceView.Renderer {
    /** The content's folder among the APK's assets (app/build.gradle packs it there). */
    static final String CONTENT = "content";

    private final AssetManager assets;
    private final Runnable onGameEnded;
    private long lastFrame;  // 0: the next frame is the first after a start or a resume
    private boolean ended;
    private GLSurfaceView view;
    private Runnable requestFrame;
    private boolean waiting;  // the game said nothing was due: no frame since
    // A recreated activity's resume runs before this renderer's surface exists: it waits for it.
    private boolean surfaceMade;
    private boolean resumeWaiting;

    /** The game reads its content in place from these assets, under {@link #CONTENT}. */
    HiddenTenRenderer(AssetManager assets, Runnable onGameEnded) {
        this.assets = assets;
        this.onGameEnded = onGameEnded;
    }

    /** The view whose frames this renderer asks for. */
    void attach(GLSurfaceView view) {
        this.view = view;
        this.requestFrame = view::requestRender;
    }

    @Override
    public void onSurfaceCreated(GL10 unused, EGLConfig config) {
        // At the start, and again whenever the EGL context was lost.
        nativeSetAssetManager(assets);
        nativeSetAssetRoot(CONTENT);
        nativeSurfaceCreated();
        surfaceMade = true;
        if (resumeWaiting) {
            resumeWaiting = false;
            nativeOnResume();
        }
    }

    @Override
    public void onSurfaceChanged(GL10 unused, int width, int height) {
        // The first usable surface starts the game; a later one keeps its frame, drawn into the new
        // surface (and touches mapped back) by the game.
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
        if (!ended && view != null) askForNextFrame(nativeFrameDue());
    }

    private void askForNextFrame(double due) {
        waiting = due > 0;
        view.removeCallbacks(requestFrame);
        if (due <= 0) {
            view.requestRender();
        } else if (!Double.isInfinite(due) && !Double.isNaN(due)) {
            view.postDelayed(requestFrame, (long) Math.ceil(due * 1000));
        }
        // Otherwise nothing is due until input comes, which asks for a frame itself.
    }

    /**
     * Input after a wait: the waited time is played first, in a frame of its own, so that the
     * input happens at its moment of the game and what it starts is not skipped by the wait.
     */
    private void catchUp() {
        if (!waiting || lastFrame == 0 || ended) return;
        waiting = false;
        long now = System.nanoTime();
        double seconds = (now - lastFrame) / 1e9;
        lastFrame = now;
        if (!nativeRender(seconds)) {
            ended = true;
            onGameEnded.run();
        }
    }

    void touchesBegin(int[] ids, float[] xs, float[] ys) {
        catchUp();
        nativeTouchesBegin(ids, xs, ys);
    }

    void touchesMove(int[] ids, float[] xs, float[] ys) {
        catchUp();
        nativeTouchesMove(ids, xs, ys);
    }

    void touchesEnd(int[] ids, float[] xs, float[] ys) {
        catchUp();
        nativeTouchesEnd(ids, xs, ys);
    }

    void touchesCancel(int[] ids, float[] xs, float[] ys) {
        catchUp();
        nativeTouchesCancel(ids, xs, ys);
    }

    void backKey() {
        catchUp();
        nativeKeyBack();
    }

    void pause() {
        resumeWaiting = false;
        nativeOnPause();
    }

    void resume() {
        lastFrame = 0;  // time spent away is not play
        waiting = false;
        if (!surfaceMade) {
            resumeWaiting = true;
            return;
        }
        nativeOnResume();
    }

    /** How much sound the audio focus allows (FocusAndLifecycle's levels); the game goes on. */
    void sound(int level) {
        nativeSoundFocus(level);
    }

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
