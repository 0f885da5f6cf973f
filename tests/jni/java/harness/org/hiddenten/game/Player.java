package org.hiddenten.game;

/**
 * Plays the game through the renderer's native entries as the Android host
 * does: touches in view coordinates (pixels, origin top left), frames of
 * exactly 1/60 s, the Back key, pause and resume.
 */
final class Player {
    static final double STEP = 1.0 / 60;

    final HiddenTenRenderer renderer = new HiddenTenRenderer();
    /** What the last frame said: false once the game has ended. */
    boolean goesOn = true;

    void start(int width, int height) {
        renderer.nativeInit(width, height);
    }

    void down(float x, float y) {
        renderer.nativeTouchesBegin(new int[] {0}, new float[] {x}, new float[] {y});
    }

    void up(float x, float y) {
        renderer.nativeTouchesEnd(new int[] {0}, new float[] {x}, new float[] {y});
    }

    void tap(float x, float y) {
        down(x, y);
        up(x, y);
    }

    /** A tap at a point of the 1024 x 768 design grid (y up), on a 1024 x 768 surface. */
    void designTap(float x, float y) {
        tap(x, 768 - y);
    }

    void waitSeconds(double seconds) {
        long frames = Math.round(seconds / STEP);
        for (long i = 0; i < frames; ++i) goesOn = renderer.nativeRender(STEP);
    }

    void back() {
        renderer.nativeKeyBack();
    }

    void background() {
        renderer.nativeOnPause();
    }

    void foreground() {
        renderer.nativeOnResume();
    }
}
