package org.hiddenten.game;

import android.app.Activity;
import android.content.ActivityNotFoundException;
import android.content.Intent;
import android.graphics.Color;
import android.net.Uri;
import android.os.Bundle;
import android.util.Log;
import android.view.Gravity;
import android.view.KeyEvent;
import android.view.WindowManager;
import android.widget.FrameLayout;
import java.lang.ref.WeakReference;

/**
 * The game's activity: a full-screen GL surface whose renderer runs the native game, and the host
 * end of the game's one-way command channel, {@link #openURL(String)}.
 */
public class HiddenTenActivity extends Activity {
    static final String TAG = "HiddenTen";

    static {
        // JNI_OnLoad looks this class up, so the library is loaded from here.
        System.loadLibrary("hiddenten_jni");
    }

    private static volatile WeakReference<HiddenTenActivity> current = new WeakReference<>(null);

    private GameSurfaceView surface;
    private HiddenTenRenderer renderer;
    private boolean gameEnded;

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
        // Full screen and without a title through the theme; the screen stays on while playing.
        getWindow().addFlags(WindowManager.LayoutParams.FLAG_KEEP_SCREEN_ON);
        String content = ContentUnpacker.unpack(this);
        renderer = new HiddenTenRenderer(content, this::onGameEnded);
        surface = new GameSurfaceView(this, renderer);
        // The game keeps its shape: the surface sits centred on black, bars where the screen is
        // wider than 16:9 or taller than 4:3.
        FrameLayout frame = new FrameLayout(this);
        frame.setBackgroundColor(Color.BLACK);
        frame.addView(surface, new FrameLayout.LayoutParams(
                FrameLayout.LayoutParams.MATCH_PARENT, FrameLayout.LayoutParams.MATCH_PARENT,
                Gravity.CENTER));
        setContentView(frame);
        current = new WeakReference<>(this);
    }

    @Override
    protected void onResume() {
        super.onResume();
        surface.onResume();
        surface.queueInput(renderer::resume);
    }

    @Override
    protected void onPause() {
        // Queued before the surface pauses, so the game hears of it on its own thread first.
        surface.queueEvent(renderer::pause);
        surface.onPause();
        super.onPause();
    }

    @Override
    protected void onDestroy() {
        if (current.get() == this) current = new WeakReference<>(null);
        super.onDestroy();
        if (gameEnded) {
            // The game's state lives in the process: a new start must be a new process, beginning
            // at the main menu with sound on, not a revived director that has ended.
            System.exit(0);
        }
    }

    @Override
    public boolean onKeyDown(int keyCode, KeyEvent event) {
        if (keyCode == KeyEvent.KEYCODE_BACK) {
            if (event.getRepeatCount() == 0) surface.queueInput(renderer::backKey);
            return true;  // the game decides what Back does
        }
        return super.onKeyDown(keyCode, event);
    }

    /** Called on the rendering thread when the game's director has ended. */
    private void onGameEnded() {
        runOnUiThread(() -> {
            gameEnded = true;
            finish();
        });
    }

    /**
     * The host command channel: the game calls this on its rendering thread with "more", the
     * advertising unit or "chartboost interstitial". It returns at once; whatever is shown is
     * shown on the UI thread, and nothing goes back to the game.
     */
    public static void openURL(String command) {
        HiddenTenActivity activity = current.get();
        if (activity == null || command == null) return;
        activity.runOnUiThread(() -> activity.show(command));
    }

    private void show(String command) {
        if ("more".equals(command)) {
            String page = getString(R.string.more_games_url);
            if (page.isEmpty()) {
                Log.d(TAG, "more: no page configured");
                return;
            }
            try {
                startActivity(new Intent(Intent.ACTION_VIEW, Uri.parse(page)));
            } catch (ActivityNotFoundException e) {
                Log.d(TAG, "more: nothing here can show " + page);
            }
            return;
        }
        // The advertising requests: this build carries no advertising SDK, so they are noted and
        // ignored, as the game allows.
        Log.d(TAG, "advertising request ignored: " + command);
    }
}
