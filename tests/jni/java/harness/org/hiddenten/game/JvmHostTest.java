package org.hiddenten.game;

import android.content.res.AssetManager;
import java.io.File;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.function.Consumer;

/**
 * The desktop JVM tests of the Android host's native side. One case a run:
 *
 *   java -Djava.library.path=DIR -Dhiddenten.library=NAME ... JvmHostTest CASE
 *
 * loads the library (which runs JNI_OnLoad), plays the case through the
 * renderer's native entries and exits 0 when every check holds. The host
 * class on the class path decides what openURL does: the recording host, one
 * without a static openURL(String), or none at all.
 */
public final class JvmHostTest {
    private JvmHostTest() {}

    // At 1024 x 768 design points are pixels; these are the main menu's buttons.
    static final float[] MORE = {782, 260};
    static final float[] PLAY = {519, 253};
    static final float[] FACEBOOK = {67, 706};
    static final float[] SOUND = {253, 259};
    // The level select's third level, and a level's pause button and its popup's resume item.
    static final float[] LEVEL_3 = {509, 504};
    static final float[] PAUSE = {48, 739};
    static final float[] RESUME = {350, 345};

    static final String UNIT = System.getProperty("hiddenten.advertisingUnit", "advertising-unit");

    public static void main(String[] args) throws Exception {
        Map<String, Case> cases = new LinkedHashMap<>();
        cases.put("LoadingKeepsTheJavaVm", JvmHostTest::loadingKeepsTheJavaVm);
        cases.put("SecondInitLeavesTheGameUntouched", JvmHostTest::secondInitLeavesTheGameUntouched);
        cases.put("MoreReachesJavaOpenURL", JvmHostTest::moreReachesJavaOpenURL);
        cases.put("LevelSelectSendsTheAdvertisingUnit", JvmHostTest::levelSelectSendsTheAdvertisingUnit);
        cases.put("BackKeyInTheMainMenuEndsTheDirector", JvmHostTest::backKeyInTheMainMenuEndsTheDirector);
        cases.put("HostWithoutOpenURLChangesNothing",
                () -> hostThatCannotTakeCommands("has no static openURL(String)"));
        cases.put("HostWithoutActivityClassChangesNothing",
                () -> hostThatCannotTakeCommands("has no class org.hiddenten.game.HiddenTenActivity"));
        cases.put("ThrowingOpenURLIsContained", JvmHostTest::throwingOpenURLIsContained);
        cases.put("CommandTextArrivesAsWritten", JvmHostTest::commandTextArrivesAsWritten);
        cases.put("PauseAndResumeReachTheApplication", JvmHostTest::pauseAndResumeReachTheApplication);
        cases.put("CancelledTouchEndsNothing", JvmHostTest::cancelledTouchEndsNothing);
        cases.put("BadInputCostsOneErrorLineEach", JvmHostTest::badInputCostsOneErrorLineEach);
        cases.put("CallsFromAnotherThreadAreRefused", JvmHostTest::callsFromAnotherThreadAreRefused);
        cases.put("ContentFolderChangeAfterTheStartIsSafe", JvmHostTest::contentFolderChangeAfterTheStartIsSafe);
        cases.put("SurfaceChangedInPlayTakesTapsWhereTheFrameIsDrawn",
                JvmHostTest::surfaceChangedInPlayTakesTapsWhereTheFrameIsDrawn);
        cases.put("FramesAreDueOnlyWhileSomethingMoves", JvmHostTest::framesAreDueOnlyWhileSomethingMoves);
        cases.put("HeldPressIsCancelledByThePauseAndThePopupStaysPaused",
                JvmHostTest::heldPressIsCancelledByThePauseAndThePopupStaysPaused);
        cases.put("RecreatedActivityResumesOnItsNewThread", JvmHostTest::recreatedActivityResumesOnItsNewThread);
        cases.put("TwoThreadsHandTheGameOverBetweenEntries", JvmHostTest::twoThreadsHandTheGameOverBetweenEntries);
        cases.put("SurfaceOnASecondLiveThreadTakesTheGameAndSaysSo",
                JvmHostTest::surfaceOnASecondLiveThreadTakesTheGameAndSaysSo);
        cases.put("NewSurfaceAfterTheEndStartsAFreshGame", () -> newSurfaceAfterTheEndStartsAFreshGame(false));
        cases.put("NewThreadsSurfaceAfterTheEndStartsAFreshGame", () -> newSurfaceAfterTheEndStartsAFreshGame(true));
        cases.put("LabelsDrawTextOnTheAndroidComposition", JvmHostTest::labelsDrawTextOnTheAndroidComposition);
        cases.put("SoundEndsWithTheGame", JvmHostTest::soundEndsWithTheGame);
        cases.put("FocusPausesSoundNeverTheGame", JvmHostTest::focusPausesSoundNeverTheGame);
        cases.put("FirstLaunchWithoutFocusPlaysSilentlyUntilItComes",
                JvmHostTest::firstLaunchWithoutFocusPlaysSilentlyUntilItComes);
        cases.put("LevelPlayedThroughMakesNoPlayer", JvmHostTest::levelPlayedThroughMakesNoPlayer);
        cases.put("ContentIsReadFromTheAssetsInPlace", JvmHostTest::contentIsReadFromTheAssetsInPlace);
        cases.put("WriteFixtures", JvmHostTest::writeFixtures);
        cases.put("ShippedLibraryPlaysTheMenu", JvmHostTest::shippedLibraryPlaysTheMenu);

        Case chosen = args.length == 1 ? cases.get(args[0]) : null;
        if (chosen == null) {
            System.out.println("FAIL: name one case of " + cases.keySet());
            System.exit(2);
        }
        System.loadLibrary(System.getProperty("hiddenten.library", "hiddenten_jni_test"));
        try {
            chosen.run();
        } catch (AssertionError e) {
            System.out.println("FAIL " + args[0] + ": " + e.getMessage());
            System.exit(1);
        }
        System.out.println("PASS " + args[0]);
    }

    interface Case {
        void run() throws Exception;
    }

    // --- helpers -----------------------------------------------------------

    /**
     * A game started on the content in {@code folder} at 1024 x 768; its start-up trace is taken
     * and handed to {@code startup}.
     */
    static Player startedOn(String folder, Consumer<List<String>> startup) {
        NativeProbe.startTrace();
        Player player = new Player();
        player.renderer.nativeSetAssetRoot(folder);
        player.start(1024, 768);
        player.waitSeconds(0);
        startup.accept(take());
        return player;
    }

    /** The fixture content, whatever its start-up says. */
    static final Consumer<List<String>> ANY_STARTUP = trace -> {};

    /** The fixtures with sounds that decode: no start-up error. */
    static final Consumer<List<String>> SOUNDS_DECODE =
            trace ->
                    Expect.equal(
                            List.of(),
                            starting(trace, "log error: "),
                            "the content's sounds all decode");

    /** One of the OpenSL ES stand-in's counts (NativeProbe.SL_...). */
    static int openSL(int which) {
        return NativeProbe.openSL()[which];
    }

    // The host's sound levels (FocusAndLifecycle).
    static final int SOUND_FULL = 0;
    static final int SOUND_DUCKED = 1;
    static final int SOUND_MUSIC_PAUSED = 2;
    static final int SOUND_SILENT = 3;

    /** Runs the calls on a thread of their own and waits until that thread has ended. */
    static void onNewThread(String name, Runnable calls) throws Exception {
        AssertionError[] failed = {null};
        Thread thread = new Thread(() -> {
            try {
                calls.run();
            } catch (AssertionError e) {
                failed[0] = e;
            }
        }, name);
        thread.start();
        thread.join();
        if (failed[0] != null) throw failed[0];
    }

    /** From the main menu into level 3, its start-up trace taken. */
    static void intoLevel3(Player player) {
        player.designTap(PLAY[0], PLAY[1]);
        player.waitSeconds(1.4);
        player.designTap(LEVEL_3[0], LEVEL_3[1]);
        player.waitSeconds(1.4);
        Expect.equal("LevelScene3", NativeProbe.runningLayer(), "in level 3");
        take();
    }

    static List<String> take() {
        return Arrays.asList(NativeProbe.takeTrace());
    }

    static List<String> starting(List<String> trace, String prefix) {
        List<String> out = new ArrayList<>();
        for (String line : trace) if (line.startsWith(prefix)) out.add(line);
        return out;
    }

    static String onlyError(List<String> trace, String what) {
        List<String> errors = starting(trace, "log error: ");
        Expect.equal(1, errors.size(), what + ": error lines " + errors);
        return errors.get(0);
    }

    // --- cases -------------------------------------------------------------

    static void loadingKeepsTheJavaVm() {
        // Nothing but loading has run: only JNI_OnLoad can have kept the VM.
        Expect.isTrue(NativeProbe.keptVmIsThisVm(), "JNI_OnLoad kept the VM that loaded the library");
        Expect.equal(0L, NativeProbe.applicationId(), "no application before the first init");
        Expect.equal(0x00010004, NativeProbe.callOnLoadAgain(), "JNI_OnLoad's version");
        Expect.isTrue(NativeProbe.keptVmIsThisVm(), "still the same VM");
        Expect.equal(Boolean.TRUE, new HiddenTenRenderer().nativeRender(Player.STEP),
                "a frame before the start asks to go on");
    }

    static void secondInitLeavesTheGameUntouched() {
        Player player = startedOn(NativeProbe.fixtureDir(), ANY_STARTUP);
        long application = NativeProbe.applicationId();
        long scene = NativeProbe.runningSceneId();
        Expect.isTrue(application != 0 && scene != 0, "the first init started the game");
        player.designTap(FACEBOOK[0], FACEBOOK[1]);  // its operation is due 0.3 s later
        player.waitSeconds(0.1);
        List<String> before = Arrays.asList(NativeProbe.dump());
        take();

        player.renderer.nativeSurfaceCreated();  // the GL surface was made anew
        player.start(1920, 1080);

        Expect.equal(application, NativeProbe.applicationId(), "the one application");
        Expect.equal(scene, NativeProbe.runningSceneId(), "the running scene");
        Expect.equal(before, Arrays.asList(NativeProbe.dump()), "the running scene's nodes");
        Expect.isTrue(Arrays.equals(new float[] {1024, 768}, NativeProbe.winSize()), "the window size");
        Expect.equal(List.of(), take(), "what the second init did");
        player.waitSeconds(0.2);
        Expect.equal(List.of("log facebook clicked"), take(), "the pending operation still ran");
    }

    static void moreReachesJavaOpenURL() {
        Player player = startedOn(NativeProbe.fixtureDir(), ANY_STARTUP);
        player.designTap(MORE[0], MORE[1]);
        player.waitSeconds(0.25);
        Expect.equal(List.of(), HostRecord.commands(), "before the deferred operation");
        player.waitSeconds(0.05);
        Expect.equal(List.of("more"), HostRecord.commands(), "what Java's openURL received");
        Expect.equal(List.of("host more"), starting(take(), "host "), "the trace");
    }

    static void levelSelectSendsTheAdvertisingUnit() {
        Player player = startedOn(NativeProbe.fixtureDir(), ANY_STARTUP);
        player.designTap(PLAY[0], PLAY[1]);
        player.waitSeconds(0.3);  // the level select's set-up sends the unit
        Expect.equal(List.of(UNIT), HostRecord.commands(), "what Java's openURL received");
        player.waitSeconds(1.0);
        Expect.equal("LevelScene", NativeProbe.runningLayer(), "the level select runs");
        player.back();  // the level select's Back key goes home at once
        player.waitSeconds(Player.STEP);
        Expect.equal("HelloWorld", NativeProbe.runningLayer(), "back in the main menu");
        Expect.equal(Boolean.FALSE, NativeProbe.directorEnded(), "the game goes on");
        Expect.equal(List.of(UNIT), HostRecord.commands(), "nothing more for the host");
    }

    static void backKeyInTheMainMenuEndsTheDirector() {
        Player player = startedOn(NativeProbe.fixtureDir(), ANY_STARTUP);
        player.back();
        Expect.equal(Boolean.TRUE, NativeProbe.directorEnded(), "the director has ended");
        Expect.equal(List.of("audio end", "exit"), take(), "the trace: the sound ended with the game");
        player.waitSeconds(Player.STEP);
        Expect.equal(false, player.goesOn, "the frame entry tells the host to close");

        // Whatever the host still sends changes nothing.
        player.designTap(MORE[0], MORE[1]);
        player.back();
        player.background();
        player.foreground();
        player.start(1024, 768);
        player.waitSeconds(0.5);
        Expect.equal(false, player.goesOn, "still ended");
        Expect.equal(List.of(), take(), "nothing happened after the end");
        Expect.equal(List.of(), HostRecord.commands(), "no command after the end");
    }

    static void hostThatCannotTakeCommands(String reason) {
        Player player = startedOn(NativeProbe.fixtureDir(), ANY_STARTUP);
        player.designTap(MORE[0], MORE[1]);
        player.waitSeconds(0.3);
        List<String> trace = take();
        Expect.equal(List.of("host more"), starting(trace, "host "), "the command went out");
        String error = onlyError(trace, "a command the host cannot take");
        Expect.isTrue(error.startsWith("log error: host command \"more\" dropped: "), error);
        Expect.isTrue(error.contains(reason), error + " names why (" + reason + ")");

        // The game goes on as with any host.
        player.designTap(PLAY[0], PLAY[1]);
        player.waitSeconds(1.3);
        Expect.equal("LevelScene", NativeProbe.runningLayer(), "the level select");
        onlyError(take(), "the advertising unit");
        player.back();
        player.waitSeconds(Player.STEP);
        Expect.equal("HelloWorld", NativeProbe.runningLayer(), "back in the main menu");
        Expect.equal(List.of(), HostRecord.commands(), "nothing reached Java");
    }

    static void throwingOpenURLIsContained() {
        Player player = startedOn(NativeProbe.fixtureDir(), ANY_STARTUP);
        HostRecord.throwing = true;
        player.designTap(MORE[0], MORE[1]);
        player.waitSeconds(0.3);  // were the exception left pending, this call would throw it
        Expect.equal(List.of("more"), HostRecord.commands(), "Java received the command");
        String error = onlyError(take(), "a throwing host");
        Expect.equal("log error: host command \"more\": the host's openURL threw "
                        + "java.lang.IllegalStateException: host refused more",
                error, "the error line");

        HostRecord.throwing = false;
        player.designTap(PLAY[0], PLAY[1]);
        player.waitSeconds(0.3);
        Expect.equal(List.of("more", UNIT), HostRecord.commands(), "the next command arrives");
        Expect.equal(List.of(), starting(take(), "log error: "), "without an error");
    }

    static void commandTextArrivesAsWritten() {
        startedOn(NativeProbe.fixtureDir(), ANY_STARTUP);
        Object[][] table = {
            {utf8("more"), "more"},
            {utf8("Café ✓ \uD83D\uDE00"), "Café ✓ \uD83D\uDE00"},
            {new byte[] {'a', 0, 'b'}, "a\u0000b"},
            {new byte[] {(byte) 0xFF, 'x'}, "\uFFFDx"},
            {new byte[] {(byte) 0xC0, (byte) 0xAF}, "\uFFFD\uFFFD"},  // an overlong '/'
            {new byte[] {(byte) 0xED, (byte) 0xA0, (byte) 0x80}, "\uFFFD\uFFFD\uFFFD"},  // a lone surrogate
            {new byte[] {'a', (byte) 0xE2, (byte) 0x82}, "a\uFFFD\uFFFD"},  // cut short
            {new byte[] {(byte) 0xF4, (byte) 0x90, (byte) 0x80, (byte) 0x80}, "\uFFFD\uFFFD\uFFFD\uFFFD"},
            {new byte[0], ""},
        };
        List<String> expected = new ArrayList<>();
        for (Object[] row : table) {
            NativeProbe.sendHostCommand((byte[]) row[0]);
            expected.add((String) row[1]);
        }
        Expect.equal(expected, HostRecord.commands(), "what Java received");
        Expect.equal(List.of(), starting(take(), "log error: "), "no error for any text");
    }

    static void pauseAndResumeReachTheApplication() {
        Player player = startedOn(NativeProbe.fixtureDir(), ANY_STARTUP);
        player.designTap(MORE[0], MORE[1]);
        take();
        player.background();
        player.background();  // a second pause without a resume between
        Expect.equal(Boolean.TRUE, NativeProbe.directorPaused(), "paused");
        Expect.equal(List.of("audio pause-music"), take(), "the music paused once");
        player.waitSeconds(1.0);
        Expect.equal(List.of(), HostRecord.commands(), "the pending operation waits");

        player.foreground();
        player.foreground();  // Android also resumes at every start: only a resume after a pause counts
        Expect.equal(Boolean.FALSE, NativeProbe.directorPaused(), "resumed");
        Expect.equal(List.of("audio resume-music"), take(), "the music resumed once");
        player.renderer.nativeRender(30.0);  // the first frame back measures the time away
        Expect.equal(List.of(), HostRecord.commands(), "time away is not replayed");
        player.waitSeconds(0.25);  // with the first frame back (one ordinary frame): 0.27 s of play
        Expect.equal(List.of(), HostRecord.commands(), "the first frame back was one ordinary frame");
        player.waitSeconds(0.05);
        Expect.equal(List.of("more"), HostRecord.commands(), "the operation ran after 0.3 s of play");
    }

    static void cancelledTouchEndsNothing() {
        Player player = startedOn(NativeProbe.fixtureDir(), ANY_STARTUP);
        HiddenTenRenderer r = player.renderer;
        r.nativeTouchesBegin(new int[] {3}, new float[] {10}, new float[] {10});
        r.nativeTouchesCancel(new int[] {3}, new float[] {10}, new float[] {10});
        player.waitSeconds(0.5);
        Expect.equal(List.of(), take(), "a cancelled touch is not an ended one");
        player.tap(10, 10);
        Expect.equal(List.of("log x==>10.000000,y==>758.000000"), take(), "the next touch ends as usual");
    }

    static void badInputCostsOneErrorLineEach() {
        NativeProbe.startTrace();
        Player player = new Player();
        HiddenTenRenderer r = player.renderer;
        player.renderer.nativeSetAssetRoot(NativeProbe.fixtureDir());

        // Before the start every entry but init does nothing, silently.
        Expect.equal(true, r.nativeRender(Player.STEP), "a frame before the start");
        player.tap(10, 10);
        player.back();
        player.background();
        player.foreground();
        Expect.equal(List.of(), take(), "entries before the start");

        int[][] sizes = {{0, 768}, {1024, -1}, {20000, 768}, {Integer.MIN_VALUE, Integer.MAX_VALUE}};
        for (int[] size : sizes) {
            player.start(size[0], size[1]);
            String what = "a surface of " + size[0] + "x" + size[1];
            onlyError(take(), what);
            Expect.equal(0L, NativeProbe.applicationId(), what + " starts nothing");
        }
        player.start(1024, 768);
        player.waitSeconds(0);
        Expect.isTrue(NativeProbe.applicationId() != 0, "a usable surface starts the game");
        take();

        float nan = Float.NaN;
        float inf = Float.POSITIVE_INFINITY;
        int[] many = new int[10000];
        float[] manyPlaces = new float[10000];
        for (int i = 0; i < many.length; ++i) many[i] = i;
        Object[][] bad = {
            {"no ids", (Runnable) () -> r.nativeTouchesBegin(null, new float[] {1}, new float[] {1})},
            {"no y", (Runnable) () -> r.nativeTouchesEnd(new int[] {0}, new float[] {1}, null)},
            {"arrays of other lengths",
                (Runnable) () -> r.nativeTouchesBegin(new int[] {0, 1}, new float[] {1}, new float[] {1, 2})},
            {"a touch at NaN", (Runnable) () -> r.nativeTouchesBegin(new int[] {0}, new float[] {nan}, new float[] {5})},
            {"a touch at infinity",
                (Runnable) () -> r.nativeTouchesEnd(new int[] {0}, new float[] {5}, new float[] {inf})},
            {"a flood of touches", (Runnable) () -> r.nativeTouchesMove(many, manyPlaces, manyPlaces)},
            {"a frame of NaN seconds", (Runnable) () -> r.nativeRender(Double.NaN)},
            {"a frame of negative seconds", (Runnable) () -> r.nativeRender(-1)},
            {"no content folder", (Runnable) () -> r.nativeSetAssetRoot(null)},
        };
        for (Object[] row : bad) {
            ((Runnable) row[1]).run();
            onlyError(take(), (String) row[0]);
        }

        // The game went on through all of it.
        player.designTap(MORE[0], MORE[1]);
        player.waitSeconds(0.3);
        Expect.equal(List.of("more"), HostRecord.commands(), "the more button still works");
    }

    static void callsFromAnotherThreadAreRefused() throws Exception {
        Player player = startedOn(NativeProbe.fixtureDir(), ANY_STARTUP);
        HiddenTenRenderer r = player.renderer;
        int[] id = {0};
        float[] x = {MORE[0]};
        float[] y = {768 - MORE[1]};
        Object[][] calls = {
            {"nativeRender", (Runnable) () -> r.nativeRender(Player.STEP)},
            {"nativeTouchesBegin", (Runnable) () -> r.nativeTouchesBegin(id, x, y)},
            {"nativeTouchesMove", (Runnable) () -> r.nativeTouchesMove(id, x, y)},
            {"nativeTouchesEnd", (Runnable) () -> r.nativeTouchesEnd(id, x, y)},
            {"nativeTouchesCancel", (Runnable) () -> r.nativeTouchesCancel(id, x, y)},
            {"nativeKeyBack", (Runnable) r::nativeKeyBack},
            {"nativeOnPause", (Runnable) r::nativeOnPause},
            {"nativeOnResume", (Runnable) r::nativeOnResume},
            {"nativeInit", (Runnable) () -> r.nativeInit(800, 600)},
            {"nativeSetAssetRoot", (Runnable) () -> r.nativeSetAssetRoot("/elsewhere")},
        };
        for (Object[] call : calls) {
            Thread other = new Thread((Runnable) call[1], "not-the-renderer");
            other.start();
            other.join();
            String error = onlyError(take(), (String) call[0]);
            Expect.isTrue(error.contains((String) call[0]) && error.contains("refused"), "names the entry: " + error);
        }
        // Nothing reached the game: the menu is as it was and still plays on its own thread.
        Expect.equal("HelloWorld", NativeProbe.runningLayer(), "the running scene");
        Expect.isTrue(!NativeProbe.directorPaused() && !NativeProbe.directorEnded(), "neither paused nor ended");
        player.designTap(MORE[0], MORE[1]);
        player.waitSeconds(0.3);
        Expect.equal(List.of("more"), HostRecord.commands(), "the more button, once");
    }

    static void contentFolderChangeAfterTheStartIsSafe() throws Exception {
        Player player = startedOn(NativeProbe.fixtureDir(), ANY_STARTUP);
        player.designTap(PLAY[0], PLAY[1]);
        player.waitSeconds(1.4);
        // An empty folder of this process's own, gone again once the game was told of it.
        Path other = Files.createTempDirectory(
            "hiddenten-other-content-" + ProcessHandle.current().pid() + "-");
        try {
            player.renderer.nativeSetAssetRoot(other.toString());
        } finally {
            Files.delete(other);
        }
        onlyError(take(), "a new content folder after the start");
        // Every sprite still has its picture: dump and draw them, play on.
        Expect.isTrue(NativeProbe.dump().length > 10, "the level select's nodes");
        player.waitSeconds(0.5);
        player.back();
        player.waitSeconds(0.1);
        Expect.equal("HelloWorld", NativeProbe.runningLayer(), "back in the menu");
        Expect.isTrue(NativeProbe.dump().length > 5, "the menu's nodes");
    }

    static void heldPressIsCancelledByThePauseAndThePopupStaysPaused() {
        Player player = startedOn(NativeProbe.fixtureDir(), ANY_STARTUP);
        HiddenTenRenderer r = player.renderer;
        Expect.equal(1.0 / 60, r.nativeFrameInterval(), "the host paces frames by the game's interval");
        intoLevel3(player);
        player.designTap(PAUSE[0], PAUSE[1]);
        player.waitSeconds(0.5);
        take();
        // A finger on the popup's resume item while the host pauses; it lets go after the resume.
        r.nativeTouchesBegin(new int[] {0}, new float[] {RESUME[0]}, new float[] {768 - RESUME[1]});
        player.background();
        player.waitSeconds(1.0);
        player.foreground();
        r.nativeRender(2.0);
        r.nativeTouchesEnd(new int[] {0}, new float[] {RESUME[0]}, new float[] {768 - RESUME[1]});
        player.waitSeconds(1.2);
        Expect.equal(List.of("audio pause-music", "audio resume-music"), take(),
                "the held press was cancelled: its release ends nothing");
        Expect.equal("LevelScene3", NativeProbe.runningLayer(), "still the level");
        Expect.equal(Boolean.TRUE, NativeProbe.directorPaused(), "the pause popup's stop outlasts the trip away");

        player.designTap(RESUME[0], RESUME[1]);
        Expect.isTrue(take().contains("log clicked Resume popup"), "a tap on resume works as ever");
        Expect.equal(Boolean.FALSE, NativeProbe.directorPaused(), "and runs the clock again");
    }

    /**
     * An activity made anew with the process alive: the old GL thread has ended, and the new one
     * runs the resume before its surface exists. The new thread takes the game over there.
     */
    static void recreatedActivityResumesOnItsNewThread() throws Exception {
        NativeProbe.startTrace();
        Player player = new Player();
        HiddenTenRenderer r = player.renderer;
        onNewThread("old-gl-thread", () -> {
            r.nativeSetAssetRoot(NativeProbe.fixtureDir());
            r.nativeSurfaceCreated();
            player.start(1024, 768);
            player.waitSeconds(0.1);
            player.designTap(FACEBOOK[0], FACEBOOK[1]);  // its operation is due 0.3 s later
            player.background();
        });
        Expect.equal(Boolean.TRUE, NativeProbe.directorPaused(), "paused with the old activity");
        take();
        onNewThread("new-gl-thread", () -> {
            player.foreground();
            Expect.equal(List.of("audio resume-music"), take(), "the resume reached the game");
            Expect.equal(Boolean.FALSE, NativeProbe.directorPaused(), "a running director");
            r.nativeSetAssetRoot(NativeProbe.fixtureDir());
            r.nativeSurfaceCreated();
            player.start(1024, 768);
            player.waitSeconds(0.35);
            Expect.equal(List.of("log facebook clicked"), take(), "frames advance on the new thread");
        });
    }

    /**
     * Two rendering threads, each making its surface and playing, over and over: the game changes
     * hands only between entries, the other thread's entries are refused, nothing overlaps (the
     * ThreadSanitizer build runs this case too).
     */
    static void twoThreadsHandTheGameOverBetweenEntries() throws Exception {
        Player player = startedOn(NativeProbe.fixtureDir(), ANY_STARTUP);
        HiddenTenRenderer r = player.renderer;
        int rounds = 300;
        Runnable host = () -> {
            for (int i = 0; i < rounds; ++i) {
                r.nativeSurfaceCreated();
                r.nativeInit(1024, 768);
                player.tap(10 + i % 50, 10);
                r.nativeRender(Player.STEP);
                r.nativeTouchesBegin(new int[] {i % 3}, new float[] {20}, new float[] {20});
                r.nativeTouchesMove(new int[] {i % 3}, new float[] {21}, new float[] {21});
                r.nativeRender(Player.STEP);
                r.nativeTouchesCancel(new int[] {i % 3}, new float[] {21}, new float[] {21});
            }
        };
        Thread a = new Thread(host, "gl-thread-a");
        Thread b = new Thread(host, "gl-thread-b");
        a.start();
        b.start();
        a.join();
        b.join();
        for (String line : starting(take(), "log error: ")) {
            Expect.isTrue(line.contains("from a thread other than the game's rendering thread: refused"),
                    "only refusals: " + line);
        }
        Expect.equal("HelloWorld", NativeProbe.runningLayer(), "the menu, as it was");
        Expect.isTrue(!NativeProbe.directorPaused() && !NativeProbe.directorEnded(), "neither paused nor ended");
        // Both threads have ended: this one's first entry takes the game over.
        player.designTap(MORE[0], MORE[1]);
        player.waitSeconds(0.3);
        Expect.equal(List.of("more"), HostRecord.commands(), "the more button, once");
    }

    /**
     * A second rendering thread makes its surface while the first still runs: its content folder
     * is refused (the game is not yet its own), its surface takes the game, and the lines say
     * just that; from then on the first thread is the one refused.
     */
    static void surfaceOnASecondLiveThreadTakesTheGameAndSaysSo() throws Exception {
        Player player = startedOn(NativeProbe.fixtureDir(), ANY_STARTUP);
        HiddenTenRenderer r = player.renderer;
        Thread second = new Thread(() -> {
            r.nativeSetAssetRoot(NativeProbe.fixtureDir());
            r.nativeSurfaceCreated();
        }, "second-gl-thread");
        second.start();
        second.join();
        List<String> lines = take();
        Expect.equal(2, lines.size(), "two lines: " + lines);
        Expect.isTrue(lines.get(0).startsWith("log error: nativeSetAssetRoot was called from a thread other")
                && lines.get(0).endsWith(": refused"), "the folder is refused: " + lines.get(0));
        Expect.equal("log nativeSurfaceCreated: the game moves to this thread from a rendering thread that"
                + " still runs", lines.get(1), "the surface takes the game, not an error");
        // The second thread has ended, so the first one's next entry takes the game back.
        player.designTap(MORE[0], MORE[1]);
        player.waitSeconds(0.3);
        Expect.equal(List.of("more"), HostRecord.commands(), "the game goes on");
    }

    /**
     * What the host's renderer does when its surface is made and sized: the content folder, the
     * surface, the resume it held back until then (as HiddenTenRenderer does), the size.
     */
    static void surfaceAt(Player player, int width, int height) {
        HiddenTenRenderer r = player.renderer;
        r.nativeSetAssetRoot(NativeProbe.fixtureDir());
        r.nativeSurfaceCreated();
        r.nativeOnResume();
        player.start(width, height);
        player.waitSeconds(0);
    }

    static List<String> sizedAs(List<String> trace, int width, int height) {
        List<String> out = new ArrayList<>();
        for (String line : trace) {
            out.add(line.replace("Width=1024.000000", "Width=" + width + ".000000")
                    .replace("Height=768.000000", "Height=" + height + ".000000"));
        }
        return out;
    }

    /**
     * Back in the main menu ends the game and the activity, never the process; the launcher's
     * next activity, in that process, makes a new surface (on the same thread, or on a new
     * rendering thread once the old one has ended) and gets a fresh game: the main menu with no
     * transition, sized by its surface, with sound on although the last game had it off.
     */
    static void newSurfaceAfterTheEndStartsAFreshGame(boolean onItsOwnThread) throws Exception {
        NativeProbe.startTrace();
        List<List<String>> firstStart = new ArrayList<>();
        Player first = new Player();
        Runnable firstActivity = () -> {
            surfaceAt(first, 1024, 768);
            firstStart.add(take());
            first.designTap(SOUND[0], SOUND[1]);
            first.waitSeconds(0.3);
            Expect.isTrue(take().contains("audio stop-music"), "the first game's sound is off");
            first.designTap(PLAY[0], PLAY[1]);
            first.waitSeconds(1.4);
            first.back();
            first.waitSeconds(Player.STEP);
            Expect.equal("HelloWorld", NativeProbe.runningLayer(), "back in the main menu");
            first.back();
            first.waitSeconds(Player.STEP);
            Expect.equal(false, first.goesOn, "Back in the main menu ended the game");
            first.background();  // the finishing activity's pause
        };
        Player next = new Player();  // the next activity's renderer
        Runnable nextActivity = () -> {
            take();
            surfaceAt(next, 800, 600);
            List<String> start = take();
            Expect.equal(sizedAs(firstStart.get(0), 800, 600), start, "the fresh game's start, as the first's");
            Expect.isTrue(start.contains("scene HelloWorld") && start.contains("audio music BGM.mp3 loop"),
                    "the main menu with its music: " + start);
            Expect.equal(List.of("transition none"), starting(start, "transition"), "no transition at the start");
            Expect.equal("HelloWorld", NativeProbe.runningLayer(), "the main menu runs");
            Expect.isTrue(Arrays.equals(new float[] {800, 600}, NativeProbe.winSize()), "sized by its surface");

            // It plays as any game: its frames go on, its sound switch turns the sound off (it
            // was on), its host channel works, and Back in its main menu ends it too.
            next.waitSeconds(0.1);
            Expect.equal(true, next.goesOn, "the fresh game's frames go on");
            next.tap(SOUND[0] * 800 / 1024, (768 - SOUND[1]) * 600 / 768);
            next.waitSeconds(0.3);
            List<String> switched = take();
            Expect.isTrue(switched.contains("audio stop-music"), "the sound was on: the switch turns it off: " + switched);
            next.tap(MORE[0] * 800 / 1024, (768 - MORE[1]) * 600 / 768);
            next.waitSeconds(0.3);
            Expect.equal(List.of(UNIT, "more"), HostRecord.commands(),
                    "the level select's unit from the first game, then the fresh game's command");
            next.back();
            next.waitSeconds(Player.STEP);
            Expect.equal(false, next.goesOn, "Back in the main menu ends the fresh game");
            Expect.equal(List.of("exit"), starting(take(), "exit"), "its end");
        };
        if (onItsOwnThread) {
            onNewThread("old-gl-thread", firstActivity);
            onNewThread("new-gl-thread", nextActivity);
        } else {
            firstActivity.run();
            nextActivity.run();
        }
    }

    /**
     * The library's own back ends draw a level as on the device: in a GL context made current
     * before the surface is reported, every label of the level (score, clock, hint counter)
     * puts text on the first frame, from the font that comes with the content; and again on the
     * first frame in a new context, after the old one was lost with every picture in it.
     */
    static void labelsDrawTextOnTheAndroidComposition() {
        NativeProbe.startTrace();
        Player player = new Player();
        player.renderer.nativeSetAssetRoot(NativeProbe.fixtureDir());
        surfaceWithGl(player);
        player.waitSeconds(Player.STEP);
        player.designTap(PLAY[0], PLAY[1]);
        player.waitSeconds(1.4);
        float[] level1 = NativeProbe.levelButton(1);
        player.designTap(level1[0], level1[1]);
        player.waitSeconds(1.4);  // 0.3 s, then the fade of 1 s
        Expect.equal("LevelScene1", NativeProbe.runningLayer(), "level 1 runs");
        player.waitSeconds(Player.STEP);
        expectEveryLabelInked("the first frame");

        surfaceWithGl(player);
        player.waitSeconds(Player.STEP);
        expectEveryLabelInked("the first frame in a new context");
        Expect.equal("LevelScene1", NativeProbe.runningLayer(), "still level 1");
        List<String> errors = starting(take(), "log error: ");
        errors.removeIf(line -> line.startsWith("log error: sound \""));  // the fixtures have pictures only
        Expect.equal(List.of(), errors, "no error on the way");
    }

    /** What GLSurfaceView does at the start and after a lost context: context, surface, size. */
    static void surfaceWithGl(Player player) {
        Expect.equal("", NativeProbe.makeGlContext(), "an offscreen GL context");
        player.renderer.nativeSurfaceCreated();
        Expect.equal("", NativeProbe.bindGlTarget(1024, 768), "its target");
        player.start(1024, 768);
    }

    static void expectEveryLabelInked(String when) {
        List<String> ink = Arrays.asList(NativeProbe.labelInk());
        Expect.isTrue(ink.size() >= 3, when + ": the level's labels: " + ink);
        for (String label : ink) {
            String[] textAndPixels = label.split("\t");
            Expect.equal(2, textAndPixels.length, when + ": a label and its pixels: " + label);
            Expect.isTrue(Integer.parseInt(textAndPixels[1]) > 0,
                    when + ": label \"" + textAndPixels[0] + "\" draws text: " + ink);
        }
    }

    /**
     * Back in the main menu ends the game with its music playing: the sound stops at once, every
     * OpenSL ES player, the output mix and the engine go, and nothing the host still sends makes
     * a sound or a player.
     */
    static void soundEndsWithTheGame() {
        Player player = startedOn(NativeProbe.contentDir(), SOUNDS_DECODE);
        Expect.equal(1, openSL(NativeProbe.SL_STREAMS_PLAYING), "the menu's music plays");
        Expect.isTrue(openSL(NativeProbe.SL_QUEUES_LIVE) > 0, "the effects' players were made at the start");
        player.designTap(PLAY[0], PLAY[1]);
        player.waitSeconds(1.4);
        player.back();
        player.waitSeconds(Player.STEP);
        Expect.equal("HelloWorld", NativeProbe.runningLayer(), "back in the main menu");
        take();
        player.back();
        Expect.equal(List.of("audio end", "exit"), take(), "the sound ends with the game");
        Expect.equal(0, openSL(NativeProbe.SL_PLAYERS_LIVE), "every player let go");
        Expect.equal(0, openSL(NativeProbe.SL_ENGINES_LIVE), "the OpenSL ES engine let go");
        int made = openSL(NativeProbe.SL_PLAYERS_MADE);

        // The finishing activity and whatever else the host still sends.
        player.background();
        player.renderer.nativeSoundFocus(SOUND_SILENT);
        player.renderer.nativeSoundFocus(SOUND_FULL);
        player.foreground();
        player.designTap(PLAY[0], PLAY[1]);
        player.designTap(SOUND[0], SOUND[1]);
        player.waitSeconds(0.5);
        Expect.equal(List.of(), take(), "no sound call after the end");
        Expect.equal(made, openSL(NativeProbe.SL_PLAYERS_MADE), "no player made after the end");
        Expect.equal(0, openSL(NativeProbe.SL_ENGINES_LIVE), "no engine made after the end");
    }

    /**
     * Each level of sound the focus allows, from full sound: what plays, and that the game itself
     * never stops (a button's operation 0.3 s after its tap still runs); full sound gives back
     * what the level took. The sound switch's stopped music stays stopped through it all.
     */
    static void focusPausesSoundNeverTheGame() {
        Player player = startedOn(NativeProbe.contentDir(), SOUNDS_DECODE);
        HiddenTenRenderer r = player.renderer;
        int queues = openSL(NativeProbe.SL_QUEUES_LIVE);
        int made = openSL(NativeProbe.SL_PLAYERS_MADE);
        // level | music playing | effect players playing | music volume (mB) | a tap is heard
        Object[][] rows = {
            {SOUND_DUCKED, 1, queues, -1200, true},
            {SOUND_MUSIC_PAUSED, 0, queues, 0, true},
            {SOUND_SILENT, 0, 0, 0, false},
            {SOUND_FULL, 1, queues, 0, true},
        };
        for (Object[] row : rows) {
            int level = (Integer) row[0];
            String what = "sound level " + level + ": ";
            r.nativeSoundFocus(level);
            int[] sl = NativeProbe.openSL();
            Expect.equal(row[1], sl[NativeProbe.SL_STREAMS_PLAYING], what + "music playing");
            Expect.equal(row[2], sl[NativeProbe.SL_QUEUES_PLAYING], what + "effect players playing");
            Expect.equal(row[3], sl[NativeProbe.SL_LOWEST_STREAM_VOLUME], what + "music volume");
            int enqueued = sl[NativeProbe.SL_BUFFERS_ENQUEUED];
            player.designTap(FACEBOOK[0], FACEBOOK[1]);
            player.waitSeconds(0.35);
            List<String> trace = take();
            Expect.isTrue(trace.contains("audio effect Button Tap.wav"), what + "the game asks for its tap " + trace);
            Expect.isTrue(trace.contains("log facebook clicked"), what + "the game's timers run " + trace);
            Expect.equal(Boolean.FALSE, NativeProbe.directorPaused(), what + "the director runs");
            boolean heard = openSL(NativeProbe.SL_BUFFERS_ENQUEUED) > enqueued;
            Expect.equal(row[4], heard, what + "the tap is heard");
            r.nativeSoundFocus(SOUND_FULL);
            Expect.equal(1, openSL(NativeProbe.SL_STREAMS_PLAYING), what + "full sound plays the music again");
        }

        player.designTap(SOUND[0], SOUND[1]);
        player.waitSeconds(0.3);
        Expect.isTrue(take().contains("audio stop-music"), "the sound switch is off");
        r.nativeSoundFocus(SOUND_SILENT);
        r.nativeSoundFocus(SOUND_FULL);
        Expect.equal(0, openSL(NativeProbe.SL_STREAMS_PLAYING), "the switch's music stays stopped");
        player.designTap(SOUND[0], SOUND[1]);
        player.waitSeconds(0.3);
        Expect.equal(1, openSL(NativeProbe.SL_STREAMS_PLAYING), "switched on again, the track plays");
        Expect.equal(made, openSL(NativeProbe.SL_PLAYERS_MADE), "the same track, the same player");

        r.nativeSoundFocus(7);
        onlyError(take(), "a sound level the host does not send");
    }

    /** A first launch during a call: the game starts and runs, silent, and its music starts with the focus. */
    static void firstLaunchWithoutFocusPlaysSilentlyUntilItComes() {
        NativeProbe.startTrace();
        Player player = new Player();
        player.renderer.nativeSetAssetRoot(NativeProbe.contentDir());
        player.renderer.nativeSoundFocus(SOUND_SILENT);  // the first resume's request was delayed
        player.renderer.nativeOnResume();
        player.start(1024, 768);
        player.waitSeconds(1.0);
        Expect.isTrue(take().contains("audio music BGM.mp3 loop"), "the game asked for its music");
        Expect.equal(0, openSL(NativeProbe.SL_STREAMS_PLAYING), "none plays without the focus");
        Expect.equal(0, openSL(NativeProbe.SL_QUEUES_PLAYING), "nor any effect");
        Expect.equal("HelloWorld", NativeProbe.runningLayer(), "the menu runs");
        Expect.equal(Boolean.FALSE, NativeProbe.directorPaused(), "not paused");
        player.renderer.nativeSoundFocus(SOUND_FULL);
        Expect.equal(1, openSL(NativeProbe.SL_STREAMS_PLAYING), "the focus came: the music starts");
        Expect.equal(openSL(NativeProbe.SL_QUEUES_LIVE), openSL(NativeProbe.SL_QUEUES_PLAYING),
                "and the effects' players are ready");
    }

    /**
     * Level 1 played through, every object found and the board shown with its sound: taps are
     * heard through the players made at the start, and not one player is made in the level.
     */
    static void levelPlayedThroughMakesNoPlayer() {
        Player player = startedOn(NativeProbe.contentDir(), SOUNDS_DECODE);
        player.designTap(PLAY[0], PLAY[1]);
        player.waitSeconds(1.4);
        float[] level1 = NativeProbe.levelButton(1);
        player.designTap(level1[0], level1[1]);
        player.waitSeconds(1.4);
        Expect.equal("LevelScene1", NativeProbe.runningLayer(), "level 1 runs");
        take();
        int made = openSL(NativeProbe.SL_PLAYERS_MADE);
        int enqueued = openSL(NativeProbe.SL_BUFFERS_ENQUEUED);
        float[] objects = NativeProbe.hiddenObjects();
        Expect.equal(20, objects.length, "ten hidden objects");
        for (int k = 0; k < 10; ++k) {
            player.designTap(objects[2 * k], objects[2 * k + 1]);
            player.waitSeconds(0.2);
        }
        player.waitSeconds(1.0);
        List<String> trace = take();
        int finds = 0;
        for (String line : trace) if (line.equals("audio effect Correct_tap.wav")) ++finds;
        Expect.equal(10, finds, "every object found");
        Expect.isTrue(trace.contains("audio effect Level_Finish.mp3"), "the board's sound " + trace);
        Expect.equal(made, openSL(NativeProbe.SL_PLAYERS_MADE), "no player made in the level");
        Expect.isTrue(openSL(NativeProbe.SL_BUFFERS_ENQUEUED) - enqueued >= 10, "every find heard");
        Expect.equal(2, openSL(NativeProbe.SL_STREAMS_PLAYING), "the music and the board's sound play");
    }

    /**
     * The host hands over its assets, as the Android renderer does on its surface, and names the
     * content's folder among them: the game is read from there (the stand-in's "APK" is a folder
     * holding the content), its sounds too, not one error on the way.
     */
    static void contentIsReadFromTheAssetsInPlace() {
        NativeProbe.startTrace();
        File content = new File(NativeProbe.contentDir());
        Player player = new Player();
        player.renderer.nativeSetAssetManager(new AssetManager(content.getParent()));
        player.renderer.nativeSetAssetRoot(content.getName());
        player.renderer.nativeSurfaceCreated();
        player.start(1024, 768);
        player.waitSeconds(0);
        player.designTap(PLAY[0], PLAY[1]);
        player.waitSeconds(1.4);
        float[] level1 = NativeProbe.levelButton(1);
        player.designTap(level1[0], level1[1]);
        player.waitSeconds(1.4);
        Expect.equal("LevelScene1", NativeProbe.runningLayer(), "level 1 runs");
        List<String> trace = take();
        Expect.equal(List.of(), starting(trace, "log error: "), "every file found among the assets");
        Expect.isTrue(trace.contains("audio music BGM_Level.mp3 loop"), "the level's music asked for");
        Expect.equal(1, openSL(NativeProbe.SL_STREAMS_PLAYING), "and playing from its asset descriptor");

        player.renderer.nativeSetAssetManager(null);
        onlyError(take(), "no asset manager");
    }

    /** Writes the fixture content and leaves its folder's name where the shipped-library case finds it. */
    static void surfaceChangedInPlayTakesTapsWhereTheFrameIsDrawn() {
        Player player = startedOn(NativeProbe.fixtureDir(), ANY_STARTUP);
        player.waitSeconds(0.5);
        // surfaceChanged with 800 x 480: the 1024 x 768 frame is drawn at 0.625, 80 pixels from the left.
        player.start(800, 480);
        Expect.isTrue(Arrays.equals(new float[] {1024, 768}, NativeProbe.winSize()), "the frame stays");
        player.tap(40, 240);  // the left bar
        player.waitSeconds(0.5);
        Expect.equal(List.of(), starting(take(), "log x==>"), "a tap on the bar reaches no layer");
        player.tap(80 + PLAY[0] * 0.625f, (768 - PLAY[1]) * 0.625f);
        player.waitSeconds(1.4);
        Expect.equal("LevelScene", NativeProbe.runningLayer(), "play, where it is drawn, opens the level select");
        // Turned upright, 480 x 800: the frame at 0.46875, 480 x 360, 220 pixels from the top.
        player.start(480, 800);
        player.tap(91 * 0.46875f, 220 + (768 - 693) * 0.46875f);  // the level select's back button
        player.waitSeconds(1.5);
        Expect.equal("HelloWorld", NativeProbe.runningLayer(), "back, where it is drawn, returns to the menu");
    }

    static void framesAreDueOnlyWhileSomethingMoves() {
        Player player = startedOn(NativeProbe.fixtureDir(), ANY_STARTUP);
        player.waitSeconds(0.5);
        Expect.isTrue(Double.isInfinite(player.renderer.nativeFrameDue()), "the idle menu waits for input");
        player.down(PLAY[0], 768 - PLAY[1]);
        Expect.equal(0.0, player.renderer.nativeFrameDue(), "a press: a frame now");
        player.up(PLAY[0], 768 - PLAY[1]);
        player.waitSeconds(0.5);
        Expect.equal(0.0, player.renderer.nativeFrameDue(), "the fade moves");
        player.waitSeconds(2);
        Expect.isTrue(Double.isInfinite(player.renderer.nativeFrameDue()), "the level select stands still");
    }

    static void writeFixtures() throws Exception {
        Files.writeString(Path.of(System.getProperty("hiddenten.fixtureNote")), NativeProbe.fixtureDir());
    }

    /** The library as the app ships it (no probe inside): the menu's more button and Back. */
    static void shippedLibraryPlaysTheMenu() throws Exception {
        Player player = new Player();
        player.renderer.nativeSetAssetRoot(
                Files.readString(Path.of(System.getProperty("hiddenten.fixtureNote"))).trim());
        player.waitSeconds(0.1);  // frames before the surface exists
        player.renderer.nativeSurfaceCreated();
        player.start(1024, 768);
        player.waitSeconds(0.1);
        player.designTap(MORE[0], MORE[1]);
        player.waitSeconds(0.3);
        Expect.equal(List.of("more"), HostRecord.commands(), "what Java's openURL received");
        player.background();
        player.foreground();
        player.back();
        player.waitSeconds(Player.STEP);
        Expect.equal(false, player.goesOn, "Back in the main menu ends the game");
    }

    static byte[] utf8(String s) {
        return s.getBytes(StandardCharsets.UTF_8);
    }
}
