package org.hiddenten.game;

import android.content.Context;
import android.media.AudioAttributes;
import android.media.AudioFocusRequest;
import android.media.AudioManager;
import android.os.Build;

/**
 * The game's hold on the sound: asked for while the activity is in front, let go when it leaves.
 * Another app taking the sound (a call, a music player) pauses the game; the sound coming back
 * resumes it. A short duck under a notification is left to the system, which lowers the game's
 * volume by itself.
 */
final class AudioFocus implements AudioManager.OnAudioFocusChangeListener {
    private final AudioManager manager;  // null: a device without sound, where the game never waits
    private final Runnable changed;
    private final AudioFocusRequest request;  // from Android 8; null before
    private boolean held;

    /** changed runs on the UI thread whenever {@link #held()} changes. */
    AudioFocus(Context context, Runnable changed) {
        this.manager = (AudioManager) context.getSystemService(Context.AUDIO_SERVICE);
        this.changed = changed;
        if (Build.VERSION.SDK_INT >= Build.VERSION_CODES.O) {
            AudioAttributes game = new AudioAttributes.Builder()
                    .setUsage(AudioAttributes.USAGE_GAME)
                    .setContentType(AudioAttributes.CONTENT_TYPE_MUSIC)
                    .build();
            request = new AudioFocusRequest.Builder(AudioManager.AUDIOFOCUS_GAIN)
                    .setAudioAttributes(game)
                    .setAcceptsDelayedFocusGain(true)  // after a call the sound comes back to us
                    .setOnAudioFocusChangeListener(this)
                    .build();
        } else {
            request = null;
        }
    }

    boolean held() {
        return held || manager == null;
    }

    void request() {
        if (manager == null) return;
        int result = Build.VERSION.SDK_INT >= Build.VERSION_CODES.O
                ? manager.requestAudioFocus(request)
                : requestBeforeO();
        // Delayed: refused for now, granted later through onAudioFocusChange.
        set(result == AudioManager.AUDIOFOCUS_REQUEST_GRANTED);
    }

    /** Lets the sound go; the activity pauses the game itself, so nothing is told. */
    void abandon() {
        if (manager == null) return;
        if (Build.VERSION.SDK_INT >= Build.VERSION_CODES.O) {
            manager.abandonAudioFocusRequest(request);
        } else {
            abandonBeforeO();
        }
        held = false;
    }

    @Override
    public void onAudioFocusChange(int focusChange) {
        switch (focusChange) {
            case AudioManager.AUDIOFOCUS_GAIN:
                set(true);
                break;
            case AudioManager.AUDIOFOCUS_LOSS:
            case AudioManager.AUDIOFOCUS_LOSS_TRANSIENT:
                set(false);
                break;
            default:  // AUDIOFOCUS_LOSS_TRANSIENT_CAN_DUCK: the system ducks
                break;
        }
    }

    private void set(boolean now) {
        if (now == held) return;
        held = now;
        changed.run();
    }

    @SuppressWarnings("deprecation")  // the only way before Android 8
    private int requestBeforeO() {
        return manager.requestAudioFocus(this, AudioManager.STREAM_MUSIC, AudioManager.AUDIOFOCUS_GAIN);
    }

    @SuppressWarnings("deprecation")
    private void abandonBeforeO() {
        manager.abandonAudioFocus(this);
    }
}
