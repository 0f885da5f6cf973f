package org.hiddenten.game;

import android.content.Context;
import android.opengl.GLSurfaceView;
import android.view.MotionEvent;

/**
 * The GL ES 2.0 surface the game draws on. Touches arrive here on the UI thread and are handed to
 * the rendering thread, in view pixels with the origin at the top left; each asks for a frame,
 * since the view renders only on demand. The view takes the largest size its parent allows whose
 * shape lies between 4:3 and 16:9 (the parent centres it, with bars around it).
 */
final class GameSurfaceView extends GLSurfaceView {
    private final HiddenTenRenderer renderer;

    GameSurfaceView(Context context, HiddenTenRenderer renderer) {
        super(context);
        this.renderer = renderer;
        setEGLContextClientVersion(2);
        setPreserveEGLContextOnPause(true);
        renderer.attach(this);
        setRenderer(renderer);
        // On demand: a frame when the game says one is due, or when input comes; each is
        // paced by the display's vertical sync and the game's interval.
        setRenderMode(RENDERMODE_WHEN_DIRTY);
    }

    /** Hands input to the rendering thread and asks for the frame that shows what it did. */
    void queueInput(Runnable input) {
        queueEvent(input);
        requestRender();
    }

    @Override
    protected void onMeasure(int widthSpec, int heightSpec) {
        int width = MeasureSpec.getSize(widthSpec);
        int height = MeasureSpec.getSize(heightSpec);
        if ((long) width * 9 > (long) height * 16) width = Math.round(height * 16 / 9f);
        if ((long) width * 3 < (long) height * 4) height = Math.round(width * 3 / 4f);
        setMeasuredDimension(width, height);
    }

    @Override
    public boolean onTouchEvent(MotionEvent event) {
        switch (event.getActionMasked()) {
            case MotionEvent.ACTION_DOWN:
            case MotionEvent.ACTION_POINTER_DOWN: {
                Pointers p = Pointers.one(event, event.getActionIndex());
                queueInput(() -> renderer.touchesBegin(p.ids, p.xs, p.ys));
                return true;
            }
            case MotionEvent.ACTION_MOVE: {
                Pointers p = Pointers.all(event);
                queueInput(() -> renderer.touchesMove(p.ids, p.xs, p.ys));
                return true;
            }
            case MotionEvent.ACTION_UP:
            case MotionEvent.ACTION_POINTER_UP: {
                Pointers p = Pointers.one(event, event.getActionIndex());
                queueInput(() -> renderer.touchesEnd(p.ids, p.xs, p.ys));
                return true;
            }
            case MotionEvent.ACTION_CANCEL: {
                Pointers p = Pointers.all(event);
                queueInput(() -> renderer.touchesCancel(p.ids, p.xs, p.ys));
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
