package org.hiddenten.game;

import android.content.Context;
import android.opengl.GLSurfaceView;
import android.view.MotionEvent;

/**
 * The GL ES 2.0 surface the game draws on. Touches arrive here on the UI thread and are handed to
 * the rendering thread, in view pixels with the origin at the top left.
 */
final class GameSurfaceView extends GLSurfaceView {
    private final HiddenTenRenderer renderer;

    GameSurfaceView(Context context, HiddenTenRenderer renderer) {
        super(context);
        this.renderer = renderer;
        setEGLContextClientVersion(2);
        setPreserveEGLContextOnPause(true);
        setRenderer(renderer);
        setRenderMode(RENDERMODE_CONTINUOUSLY);  // paced by the display's vertical sync
    }

    @Override
    public boolean onTouchEvent(MotionEvent event) {
        switch (event.getActionMasked()) {
            case MotionEvent.ACTION_DOWN:
            case MotionEvent.ACTION_POINTER_DOWN: {
                Pointers p = Pointers.one(event, event.getActionIndex());
                queueEvent(() -> renderer.touchesBegin(p.ids, p.xs, p.ys));
                return true;
            }
            case MotionEvent.ACTION_MOVE: {
                Pointers p = Pointers.all(event);
                queueEvent(() -> renderer.touchesMove(p.ids, p.xs, p.ys));
                return true;
            }
            case MotionEvent.ACTION_UP:
            case MotionEvent.ACTION_POINTER_UP: {
                Pointers p = Pointers.one(event, event.getActionIndex());
                queueEvent(() -> renderer.touchesEnd(p.ids, p.xs, p.ys));
                return true;
            }
            case MotionEvent.ACTION_CANCEL: {
                Pointers p = Pointers.all(event);
                queueEvent(() -> renderer.touchesCancel(p.ids, p.xs, p.ys));
                return true;
            }
            default:
                return super.onTouchEvent(event);
        }
    }

    /** A copy of pointer ids and places, taken on the UI thread (MotionEvents are recycled). */
    private static final class Pointers {
        final int[] ids;
        final float[] xs;
        final float[] ys;

        private Pointers(int n) {
            ids = new int[n];
            xs = new float[n];
            ys = new float[n];
        }

        static Pointers one(MotionEvent e, int index) {
            Pointers p = new Pointers(1);
            p.ids[0] = e.getPointerId(index);
            p.xs[0] = e.getX(index);
            p.ys[0] = e.getY(index);
            return p;
        }

        static Pointers all(MotionEvent e) {
            Pointers p = new Pointers(e.getPointerCount());
            for (int i = 0; i < p.ids.length; ++i) {
                p.ids[i] = e.getPointerId(i);
                p.xs[i] = e.getX(i);
                p.ys[i] = e.getY(i);
            }
            return p;
        }
    }
}
