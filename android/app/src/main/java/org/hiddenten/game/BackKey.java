package org.hiddenten.game;

import android.app.Activity;
import android.os.Build;
import android.window.OnBackInvokedDispatcher;

/**
 * The Back key goes to the game, which decides what it does (back to the menu, or the end). From
 * Android 13 the system hands it to an OnBackInvokedCallback (the manifest opts in with
 * enableOnBackInvokedCallback), the only way once apps target Android 16; before, it arrives as a
 * key event (HiddenTenActivity.onKeyDown).
 */
final class BackKey {
    private BackKey() {}

    static boolean comesAsKeyEvent() {
        return Build.VERSION.SDK_INT < Build.VERSION_CODES.TIRAMISU;
    }

    /** Registers the game's Back for the activity's life (its dispatcher goes with it). */
    static void install(Activity activity, Runnable back) {
        if (comesAsKeyEvent()) return;
        activity.getOnBackInvokedDispatcher().registerOnBackInvokedCallback(
                OnBackInvokedDispatcher.PRIORITY_DEFAULT, back::run);
    }
}
