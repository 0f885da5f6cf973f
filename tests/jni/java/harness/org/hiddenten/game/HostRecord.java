package org.hiddenten.game;

import java.util.ArrayList;
import java.util.List;

/** What the recording host's openURL received, in order. */
final class HostRecord {
    private HostRecord() {}

    private static final List<String> commands = new ArrayList<>();
    /** When set, openURL records the command and then throws, as a broken host might. */
    static boolean throwing = false;

    static void received(String command) {
        commands.add(command);
        if (throwing) throw new IllegalStateException("host refused " + command);
    }

    static List<String> commands() {
        return new ArrayList<>(commands);
    }
}
