package org.hiddenten.game;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

/**
 * The host's lifecycle and audio-focus decisions (FocusAndLifecycle), as a table: each row is what
 * the activity and the system do, in order, and the commands the game must get for it.
 *
 *   java -cp CLASSES org.hiddenten.game.FocusAndLifecycleTable
 */
public final class FocusAndLifecycleTable {
    private FocusAndLifecycleTable() {}

    private static final class Row {
        final String what;
        final boolean systemDucks;
        final String[] steps;     // "resume GAINED", "pause", "focus LOST", ...
        final String[] commands;  // "resume", "pause", "sound 3", ...

        Row(String what, boolean systemDucks, String[] steps, String[] commands) {
            this.what = what;
            this.systemDucks = systemDucks;
            this.steps = steps;
            this.commands = commands;
        }
    }

    private static String[] of(String... items) {
        return items;
    }

    private static final String FULL = "sound " + FocusAndLifecycle.SOUND_FULL;
    private static final String DUCKED = "sound " + FocusAndLifecycle.SOUND_DUCKED;
    private static final String MUSIC_PAUSED = "sound " + FocusAndLifecycle.SOUND_MUSIC_PAUSED;
    private static final String SILENT = "sound " + FocusAndLifecycle.SOUND_SILENT;

    private static final Row[] ROWS = {
        new Row("a first launch with the focus, or a new activity whose game an old one left silent", true,
                of("resume GAINED"), of(FULL, "resume")),
        new Row("a first launch during a call runs silently, its music starting when the focus comes", true,
                of("resume DELAYED", "focus GAINED"), of(SILENT, "resume", FULL)),
        new Row("a refused focus still runs the game, and the pause still reaches it", true,
                of("resume REFUSED", "pause"), of(SILENT, "resume", "pause")),
        new Row("a permanent loss silences the sound, never the game, until the player comes back", true,
                of("resume GAINED", "focus LOST", "pause", "resume GAINED"),
                of(FULL, "resume", SILENT, "pause", FULL, "resume")),
        new Row("a permanent loss ends when the focus returns", true,
                of("resume GAINED", "focus LOST", "focus GAINED"), of(FULL, "resume", SILENT, FULL)),
        new Row("a transient loss pauses the music, and the gain gives it back", true,
                of("resume GAINED", "focus LOST_TRANSIENT", "focus GAINED"),
                of(FULL, "resume", MUSIC_PAUSED, FULL)),
        new Row("a duck is left to a system that ducks by itself", true,
                of("resume GAINED", "focus LOST_TRANSIENT_CAN_DUCK", "focus GAINED"), of(FULL, "resume")),
        new Row("before Android 8 the game ducks its music itself", false,
                of("resume GAINED", "focus LOST_TRANSIENT_CAN_DUCK", "focus GAINED"),
                of(FULL, "resume", DUCKED, FULL)),
        new Row("a transient loss then a permanent one", true,
                of("resume GAINED", "focus LOST_TRANSIENT", "focus LOST", "focus GAINED"),
                of(FULL, "resume", MUSIC_PAUSED, SILENT, FULL)),
        new Row("a focus report after the pause changes nothing", true,
                of("resume GAINED", "pause", "focus LOST", "focus GAINED"), of(FULL, "resume", "pause")),
        new Row("the focus lost while away is asked again at the return", true,
                of("resume GAINED", "pause", "resume DELAYED", "focus GAINED"),
                of(FULL, "resume", "pause", SILENT, "resume", FULL)),
        new Row("a second resume or pause in a row is told once", true,
                of("resume GAINED", "resume GAINED", "pause", "pause"), of(FULL, "resume", "pause")),
        new Row("a pause before any resume is nothing to tell", true,
                of("pause", "resume GAINED"), of(FULL, "resume")),
    };

    public static void main(String[] args) {
        int failed = 0;
        for (Row row : ROWS) {
            final List<String> got = new ArrayList<>();
            FocusAndLifecycle decisions = new FocusAndLifecycle(new FocusAndLifecycle.Game() {
                @Override
                public void resume() {
                    got.add("resume");
                }

                @Override
                public void pause() {
                    got.add("pause");
                }

                @Override
                public void sound(int level) {
                    got.add("sound " + level);
                }
            }, row.systemDucks);
            for (String step : row.steps) {
                String[] words = step.split(" ");
                if (words[0].equals("resume")) {
                    decisions.resumed(FocusAndLifecycle.Focus.valueOf(words[1]));
                } else if (words[0].equals("pause")) {
                    decisions.paused();
                } else {
                    decisions.focusChanged(FocusAndLifecycle.Focus.valueOf(words[1]));
                }
            }
            if (!got.equals(Arrays.asList(row.commands))) {
                System.out.println("FAIL " + row.what + ": " + Arrays.toString(row.steps) + " gave " + got
                        + ", not " + Arrays.toString(row.commands));
                ++failed;
            }
        }
        System.out.println((ROWS.length - failed) + " of " + ROWS.length + " rows hold");
        System.exit(failed == 0 ? 0 : 1);
    }
}
