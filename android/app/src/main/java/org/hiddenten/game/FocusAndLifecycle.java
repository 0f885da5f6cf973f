package org.hiddenten.game;

/**
 * What the host tells the game as the activity comes and goes and the audio focus changes: two
 * separate things. The lifecycle pauses and resumes the game (its clock, its timers, its music);
 * the focus decides only how much sound plays and never pauses the game. Plain Java, with no
 * Android class in it, so that its decisions are tested as a table on a desktop JVM.
 *
 * <ul>
 *   <li>Every resume and every pause of the activity reaches the game.
 *   <li>At a resume the focus is asked for: given, the sound plays; delayed or refused (a first
 *       launch during a call), the game runs silently until the focus comes.
 *   <li>A permanent loss (another app plays) silences music and effects until the focus returns
 *       or the player comes back to the app; a transient loss (a call, a voice prompt) pauses the
 *       music; a loss that allows ducking lowers the music, where the system does not do it itself.
 *   <li>A gain gives back what the loss took; the game's own sound switch stays as it was (the
 *       native side plays only what the game asks).
 * </ul>
 */
final class FocusAndLifecycle {
    /** The native side's sound levels (engine/platform/android/SoundFocus.h). */
    static final int SOUND_FULL = 0;
    static final int SOUND_DUCKED = 1;
    static final int SOUND_MUSIC_PAUSED = 2;
    static final int SOUND_SILENT = 3;

    /** What the audio focus did: a request's answer or a change the system reports. */
    enum Focus { GAINED, DELAYED, REFUSED, LOST, LOST_TRANSIENT, LOST_TRANSIENT_CAN_DUCK }

    /** Where the decisions go: the renderer's thread, in the order they are made. */
    interface Game {
        void resume();
        void pause();
        void sound(int level);
    }

    private final Game game;
    private final boolean systemDucks;  // Android 8 on lowers the music by itself
    private boolean resumed;            // between the activity's resume and pause
    // What the native side was last told; at first nothing, so the first resume always tells it:
    // a recreated activity meets a game that an earlier one may have left silent.
    private int sound = -1;

    FocusAndLifecycle(Game game, boolean systemDucks) {
        this.game = game;
        this.systemDucks = systemDucks;
    }

    /** The activity resumed; its focus request answered this. */
    void resumed(Focus request) {
        // The sound first, so that a game resumed without focus makes no sound at all.
        sound(request == Focus.GAINED ? SOUND_FULL : SOUND_SILENT);
        if (resumed) return;
        resumed = true;
        game.resume();
    }

    /** The activity paused; the focus is let go, and the paused game makes no sound anyway. */
    void paused() {
        if (!resumed) return;
        resumed = false;
        game.pause();
    }

    /** The system changed the focus (on the UI thread). */
    void focusChanged(Focus change) {
        if (!resumed) return;  // let go at the pause: a late report changes nothing
        switch (change) {
            case GAINED:
                sound(SOUND_FULL);
                break;
            case LOST:
            case REFUSED:
                sound(SOUND_SILENT);
                break;
            case LOST_TRANSIENT:
                sound(SOUND_MUSIC_PAUSED);
                break;
            case LOST_TRANSIENT_CAN_DUCK:
                if (!systemDucks) sound(SOUND_DUCKED);
                break;
            case DELAYED:
                break;  // an answer to a request, never a change
        }
    }

    private void sound(int level) {
        if (level == sound) return;
        sound = level;
        game.sound(level);
    }
}
