package org.hiddenten.game;

import android.app.Activity;
import android.content.ActivityNotFoundException;
import android.content.Intent;
import android.media.AudioManager;
import android.net.Uri;
import android.os.Bundle;
import android.util.Log;
import android.view.KeyEvent;
import android.view.WindowManager;
import java.lang.ref.WeakReference;

/**
 * The game's activity: a full-screen GL surface whose renderer runs the native game, and the host
 * end of the game's one-way command channel, {@link #openURL(String)}. The phone's manners live in
 * small classes beside it: {@link FullScreen} (immersive, clear of a display cutout),
 * {@link AudioFocus} with {@link FocusAndLifecycle} (the lifecycle pauses the game, the audio focus
 * only its sound) and {@link BackKey}.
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
    private AudioFocus audioFocus;
    private FocusAndLifecycle decisions;

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
        // The screen stays on while playing; the volume keys set the game's volume.
        getWindow().addFlags(WindowManager.LayoutParams.FLAG_KEEP_SCREEN_ON);
        setVolumeControlStream(AudioManager.STREAM_MUSIC);
        // The content is read in place from the APK, on the rendering thread: nothing to copy here.
        renderer = new HiddenTenRenderer(getAssets(), this::onGameEnded);
        surface = new GameSurfaceView(this, renderer);
        setContentView(FullScreen.around(this, surface));
        FullScreen.hideSystemBars(getWindow());
        decisions = new FocusAndLifecycle(new FocusAndLifecycle.Game() {
            @Override
            public void resume() {
                // A resume asks for the frame it shows (the view renders on demand).
                surface.queueInput(renderer::resume);
            }

            @Override
            public void pause() {
                surface.queueEvent(renderer::pause);
            }

            @Override
            public void sound(int level) {
                surface.queueEvent(() -> renderer.sound(level));
            }
        }, AudioFocus.systemDucks());
        audioFocus = new AudioFocus(this, decisions);
        BackKey.install(this, this::backKey);
        current = new WeakReference<>(this);
    }

    @Override
    protected void onResume() {
        super.onResume();
        surface.onResume();
        decisions.resumed(audioFocus.request());
    }

    @Override
    protected void onPause() {
        // Queued before the surface pauses, so the game hears of it on its own thread first.
        decisions.paused();
        audioFocus.abandon();
        surface.onPause();
        super.onPause();
    }

    @Override
    public void onWindowFocusChanged(boolean hasFocus) {
        super.onWindowFocusChanged(hasFocus);
        // A dialog or the notification shade may have brought the bars back.
        if (hasFocus) FullScreen.hideSystemBars(getWindow());
    }

    @Override
    protected void onDestroy() {
        if (current.get() == this) current = new WeakReference<>(null);
        super.onDestroy();
    }

    @Override
    public boolean onKeyDown(int keyCode, KeyEvent event) {
        if (keyCode == KeyEvent.KEYCODE_BACK) {
            // From Android 13 Back comes through BackKey's callback; a key that still arrives
            // here is taken, so that Back never acts twice.
            if (BackKey.comesAsKeyEvent() && event.getRepeatCount() == 0) backKey();
            return true;  // the game decides what Back does
        }
        return super.onKeyDown(keyCode, event);
    }

    private void backKey() {
        surface.queueInput(renderer::backKey);
    }

    /** Called on the rendering thread when the game's director has ended. */
    private void onGameEnded() {
        runOnUiThread(this::finish);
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
            openMorePage();
            return;
        }
        // The advertising requests: this build carries no advertising SDK, so they are noted and
        // ignored, as the game allows.
        Log.d(TAG, "advertising request ignored: " + command);
    }

    /** The page of more games, set in res/values/settings.xml (more_games_url). */
    private void openMorePage() {
        String page = getString(R.string.more_games_url).trim();
        if (page.isEmpty()) {
            Log.w(TAG, "more: no address set (more_games_url in res/values/settings.xml is empty): nothing opened");
            return;
        }
        Uri address = Uri.parse(page);
        String scheme = address.getScheme();
        if (!"https".equalsIgnoreCase(scheme) && !"http".equalsIgnoreCase(scheme)) {
            Log.e(TAG, "more: " + page + " is not an http or https address: nothing opened");
            return;
        }
        try {
            startActivity(new Intent(Intent.ACTION_VIEW, address));
        } catch (ActivityNotFoundException e) {
            Log.w(TAG, "more: nothing on this device can show " + page);
        }
    }
}
