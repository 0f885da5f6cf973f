package org.hiddenten.game;

/**
 * A host that lacks the static openURL(String): the method of that name here
 * is an instance method, which the native side must not mistake for it.
 */
public final class HiddenTenActivity {
    public void openURL(String command) {
        HostRecord.received(command);
    }
}
