#!/usr/bin/env python3
"""What the desktop window costs while nothing on screen moves, in CPU seconds per second.

  bench/idle_cost.py [--build DIR] [--assets DIR] [--seconds S] [--runs N]

Needs a display: run it under `xvfb-run -a -s "-screen 0 1280x1024x24"`.
Starts build/hiddenten in its window and measures its CPU time (user + system,
from /proc) over S seconds of wall time
  menu    on the idle main menu
  level   in level 1, where only the clock changes, once a second
(reached with clicks through xdotool, after a settling pause), and prints the
median of each over N runs with the goals (menu 0.05, level 0.10).
"""
import argparse
import os
import statistics
import subprocess
import sys
import time

here = os.path.dirname(os.path.abspath(__file__))
source = os.path.dirname(here)
parser = argparse.ArgumentParser()
parser.add_argument("--build", default=os.path.join(source, "build"))
parser.add_argument("--assets", default=None)
parser.add_argument("--seconds", type=float, default=5)
parser.add_argument("--runs", type=int, default=3)
args = parser.parse_args()
assets = args.assets or os.path.join(args.build, "assets")
game = os.path.join(args.build, "hiddenten")
if not os.environ.get("DISPLAY"):
    sys.exit("idle_cost.py: no display; run it under xvfb-run -a")

TICKS = os.sysconf("SC_CLK_TCK")
GOALS = {"menu": 0.05, "level": 0.10}
# Design points (y up) of the 1024x768 window: play, then level 1's button.
PLAY = (519, 253)
LEVEL_1 = (178, 504)


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS  # utime, stime


def window_id():
    out = subprocess.run(["timeout", "20", "xdotool", "search", "--sync", "--onlyvisible", "--name",
                          "^Hidden Ten$"], capture_output=True, text=True).stdout.split()
    return out[0] if out else None


def click(window, point):
    subprocess.run(["xdotool", "mousemove", "--window", window, str(point[0]), str(768 - point[1]),
                    "click", "1"], check=False)


def per_second(pid):
    start_cpu, start = cpu_seconds(pid), time.monotonic()
    time.sleep(args.seconds)
    return (cpu_seconds(pid) - start_cpu) / (time.monotonic() - start)


def one_run():
    proc = subprocess.Popen([game, "--assets", assets], stderr=subprocess.DEVNULL,
                            env=dict(os.environ, SDL_AUDIODRIVER="dummy"))
    try:
        window = window_id()
        if not window:
            sys.exit("idle_cost.py: the window did not show")
        time.sleep(2)  # the first frames, the music's start
        menu = per_second(proc.pid)
        click(window, PLAY)
        time.sleep(2)  # the fade into the level select
        click(window, LEVEL_1)
        time.sleep(4)  # the fade, the level's own start
        level = per_second(proc.pid)
        return menu, level
    finally:
        proc.kill()
        proc.wait()


results = [one_run() for _ in range(args.runs)]
for i, name in enumerate(("menu", "level")):
    values = [r[i] for r in results]
    m = statistics.median(values)
    print("%-6s %.3f CPU s/s (median of %d; %s)  goal %.2f: %s" %
          (name, m, len(values), " ".join("%.3f" % v for v in values), GOALS[name],
           "met" if m <= GOALS[name] else "NOT met"))
