package org.hiddenten.game;

import android.content.Context;
import android.media.AudioAttributes;
import android.media.AudioFocusRequest;
import android.media.AudioManager;
import android.os.Build;

/**
 * The game's hold on the sound, asked for while the activity is in front and let go when it
 * leaves. It only translates: Android's focus answers and changes go to {@link FocusAndLifecycle},
 * which decides what the game hears.
 */
final class AudioFocus implements AudioManager.OnAudioFocusChangeListener {
    private final AudioManager manager;  // null: a device without sound, where the focus is always ours
    private final FocusAndLifecycle decisions;
    private final AudioFocusRequest request;  // from Android 8; null before

    AudioFocus(Context context, FocusAndLifecycle decisions) {
        this.manager = (AudioManager) context.getSystemService(Context.AUDIO_SERVICE);
        this.decisions = decisions;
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

    /** Whether the system lowers a ducked app's volume by itself (Android 8 on). */
    static boolean systemDucks() {
        return Build.VERSION.SDK_INT >= Build.VERSION_CODES.O;
    }

    /** Asks for the focus; the answer, to be handed to the activity's resume. */
    FocusAndLifecycle.Focus request() {
        if (manager == null) return FocusAndLifecycle.Focus.GAINED;
        int result = Build.VERSION.SDK_INT >= Build.VERSION_CODES.O
                ? manager.requestAudioFocus(request)
                : requestBeforeO();
        switch (result) {
            case AudioManager.AUDIOFOCUS_REQUEST_GRANTED:
                return FocusAndLifecycle.Focus.GAINED;
            case AudioManager.AUDIOFOCUS_REQUEST_DELAYED:
                return FocusAndLifecycle.Focus.DELAYED;  // granted later through onAudioFocusChange
            default:
                return FocusAndLifecycle.Focus.REFUSED;
        }
    }

    /** Lets the sound go. */
    void abandon() {
        if (manager == null) return;
        if (Build.VERSION.SDK_INT >= Build.VERSION_CODES.O) {
            manager.abandonAudioFocusRequest(request);
        } else {
            abandonBeforeO();
        }
    }

    @Override
    public void onAudioFocusChange(int focusChange) {
        switch (focusChange) {
            case AudioManager.AUDIOFOCUS_GAIN:
                decisions.focusChanged(FocusAndLifecycle.Focus.GAINED);
                break;
            case AudioManager.AUDIOFOCUS_LOSS:
                decisions.focusChanged(FocusAndLifecycle.Focus.LOST);
                break;
            case AudioManager.AUDIOFOCUS_LOSS_TRANSIENT:
                decisions.focusChanged(FocusAndLifecycle.Focus.LOST_TRANSIENT);
                break;
            case AudioManager.AUDIOFOCUS_LOSS_TRANSIENT_CAN_DUCK:
                decisions.focusChanged(FocusAndLifecycle.Focus.LOST_TRANSIENT_CAN_DUCK);
                break;
            default:
                break;  // a kind of change this app does not know: nothing changes
        }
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
