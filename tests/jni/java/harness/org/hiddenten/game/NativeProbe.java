package org.hiddenten.game;

/** What the tests look at inside the test build of the native library. */
final class NativeProbe {
    private NativeProbe() {}

    /** True when JNI_OnLoad kept the very VM that loaded the library. */
    static native boolean keptVmIsThisVm();
    /** Calls JNI_OnLoad once more and returns what it answers. */
    static native int callOnLoadAgain();

    /** From now on, every trace line (log, host, audio, scene, transition, exit) is kept. */
    static native void startTrace();
    /** The trace lines kept since the last call. */
    static native String[] takeTrace();

    /** The shared application's address, 0 while there is none. */
    static native long applicationId();
    static native long runningSceneId();
    /** The class name of the running scene's layer ("HelloWorld", "LevelScene", ...). */
    static native String runningLayer();
    static native String[] dump();
    static native float[] winSize();
    static native boolean directorEnded();
    static native boolean directorPaused();

    /**
     * Makes a new offscreen GL ES 2 context current on the calling thread, as GLSurfaceView does
     * before it reports its surface; the one made before goes first, with its GL objects, as a
     * lost context does. "" when it worked, otherwise why not.
     */
    static native String makeGlContext();
    /** Gives the context a target of this size to draw into (the surface); "" when it worked. */
    static native String bindGlTarget(int width, int height);
    /**
     * For each label of the shown scene, its text, a tab and how many pixels of the frame
     * change when it is left out (the frame drawn again each way in the context above).
     */
    static native String[] labelInk();
    /** Level N's button on the level select, in design points. */
    static native float[] levelButton(int level);

    /** What the OpenSL ES stand-in has seen; indexes below. */
    static native int[] openSL();
    static final int SL_ENGINES_LIVE = 0;
    static final int SL_PLAYERS_MADE = 1;  // ever
    static final int SL_PLAYERS_LIVE = 2;
    static final int SL_STREAMS_LIVE = 3;  // file-descriptor players: music, an MP3 effect
    static final int SL_STREAMS_PLAYING = 4;
    static final int SL_QUEUES_LIVE = 5;  // the effects' buffer-queue players
    static final int SL_QUEUES_PLAYING = 6;
    static final int SL_BUFFERS_QUEUED = 7;
    static final int SL_BUFFERS_ENQUEUED = 8;  // ever
    static final int SL_LOWEST_STREAM_VOLUME = 9;  // millibels

    /** The running level's hidden objects, x and y in design points, ten pairs (none elsewhere). */
    static native float[] hiddenObjects();

    /**
     * The fixture content with the game's sounds beside it (WAVs that decode, MP3s only the
     * OpenSL ES stand-in reads), in a folder of this process's own, removed at its exit.
     */
    static native String contentDir();

    /** The folder of small content files of known sizes, written on first use. */
    static native String fixtureDir();
    /** Hands these bytes to the host channel as a command, as the game would. */
    static native void sendHostCommand(byte[] utf8);
}
