package org.hiddenten.game;

import java.util.Objects;

/** The few checks the JVM tests make; a failed one ends the case with its message. */
final class Expect {
    private Expect() {}

    static void equal(Object expected, Object actual, String what) {
        if (!Objects.equals(expected, actual)) {
            throw new AssertionError(what + ": expected <" + expected + "> but got <" + actual + ">");
        }
    }

    static void isTrue(boolean condition, String what) {
        if (!condition) throw new AssertionError(what);
    }
}
