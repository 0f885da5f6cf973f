package org.hiddenten.game;

/** A host whose openURL records each command (and throws when told to). */
public final class HiddenTenActivity {
    private HiddenTenActivity() {}

    public static void openURL(String command) {
        HostRecord.received(command);
    }
}
