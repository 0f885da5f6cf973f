#!/usr/bin/env python3
"""Writes a broad, deterministic set of script-mode scenarios into a folder.

Used to check that a change which should move no behaviour moves no trace
line: run every scenario with the old and the new program and diff the traces
(scripts/trace-diff.sh does both). Scenarios: the scripts the tests use, the
fifteen levels played whole one by one, and seeded random sessions that poke
every button of every screen at several window sizes.
"""
import os
import random
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def level_objects():
    text = open(os.path.join(ROOT, "game/levels/LevelCatalogue.h")).read()
    levels = {}
    for m in re.finditer(r"\{\s*(\d+), \{\{(.*?)\}\}\}", text):
        pts = [(float(x), float(y)) for x, y in re.findall(r"([\d.]+),([\d.]+)", m.group(2))]
        assert len(pts) == 10, (m.group(1), pts)
        levels[int(m.group(1))] = pts
    assert len(levels) == 15, levels.keys()
    return levels


MENU = [(67, 706), (174, 706), (519, 253), (782, 260), (253, 259)]
SELECT = [(91, 693)] + [(x, y) for y in (504, 363, 221) for x in (178, 341, 509, 676, 841)]
LEVEL = [(513, 43), (973, 736), (48, 739), (304, 118), (432, 333), (581, 333), (350, 345),
         (507, 345), (669, 345), (508, 218), (628, 218), (386, 218), (314, 561), (705, 561)]
SIZES = [(1024, 768), (1280, 720), (800, 480), (2048, 1536), (333, 777), (1920, 1080)]


def level_button(n):
    return SELECT[n]


def whole_level(n, objs, sound_off=False):
    x, y = level_button(n)
    lines = ["design-tap 519 253", "wait 1.4", f"design-tap {x} {y}", "wait 1.4", "dump"]
    if sound_off:
        lines += ["design-tap 304 118", "wait 0.1"]
    lines += ["design-tap 500 650", "design-tap 513 43", "wait 3.2", "dump"]
    for i, (ox, oy) in enumerate(objs):
        lines.append(f"design-tap {ox:g} {oy:g}")
        lines.append("wait 0.7" if i % 3 == 0 else "wait 0.05")
    lines += ["wait 0.6", "dump", "wait 61", "design-tap 628 218", "wait 1.2", "dump",
              "background", "wait 2", "foreground", "wait 1", "back", "wait 1", "back"]
    return lines


def random_session(seed, objs):
    rng = random.Random(seed)
    w, h = SIZES[seed % len(SIZES)]
    lines = [f"size {w} {h}"]
    every_obj = [p for pts in objs.values() for p in pts]
    away = False  # the host pauses and resumes in turn
    for _ in range(400):
        pick = rng.randrange(100)
        if pick < 45:
            pool = rng.choice([MENU, SELECT, LEVEL, every_obj, every_obj])
            px, py = rng.choice(pool)
            lines.append(f"design-tap {px + rng.uniform(-5, 5):.2f} {py + rng.uniform(-5, 5):.2f}")
        elif pick < 58:
            lines.append(f"tap {rng.uniform(-10, w + 10):.1f} {rng.uniform(-10, h + 10):.1f}")
        elif pick < 62:
            lines.append("tap2 %.1f %.1f %.1f %.1f" % (rng.uniform(0, w), rng.uniform(0, h),
                                                      rng.uniform(0, w), rng.uniform(0, h)))
        elif pick < 70:
            verb = rng.choice(["down", "move", "up"])
            lines.append(f"{verb} {rng.uniform(0, w):.1f} {rng.uniform(0, h):.1f}")
        elif pick < 88:
            lines.append(f"wait {rng.choice([0, 1/60, 0.1, 0.3, 0.5, 0.55, 1.1, 1.5, 2.5, 6]):.4f}")
        elif pick < 89:
            lines.append("back")
        elif pick < 95:
            lines.append("foreground" if away else "background")
            away = not away
        else:
            lines.append("dump")
        if rng.randrange(3) == 0:
            lines.append(f"wait {rng.randrange(1, 4) / 60:.5f}")
    lines.append("dump")
    return lines


def main(out):
    os.makedirs(out, exist_ok=True)
    objs = level_objects()
    scenarios = {}
    for name in os.listdir(os.path.join(ROOT, "tests/scripts")):
        scenarios["script-" + name[:-4]] = open(os.path.join(ROOT, "tests/scripts", name)).read().splitlines()
    for n in range(1, 16):
        scenarios[f"level-{n:02d}"] = whole_level(n, objs[n], sound_off=(n % 4 == 0))
    for seed in range(48):
        scenarios[f"random-{seed:02d}"] = random_session(seed, objs)
    scenarios["menu-sound-more-social"] = ["dump", "design-tap 253 259", "wait 0.5", "design-tap 782 260",
                                           "design-tap 67 706", "design-tap 174 706", "wait 0.5",
                                           "design-tap 253 259", "background", "foreground", "background",
                                           "wait 1", "foreground", "back"]
    scenarios["popups"] = ["design-tap 519 253", "wait 1.4", "design-tap 841 221", "wait 1.4",
                           "design-tap 973 736", "dump", "design-tap 581 333", "design-tap 48 739", "dump",
                           "design-tap 350 345", "design-tap 48 739", "design-tap 507 345", "wait 1",
                           "back", "wait 1", "back", "wait 1", "back"]
    scenarios["small-window"] = ["size 1 1", "dump", "tap 0 0", "wait 1", "back"]
    # Level 3 on a 1024x768 window, where a view point is (x, 768 - y) of the design grid.
    into_level_3 = ["design-tap 519 253", "wait 1.4", "design-tap %g %g" % level_button(3), "wait 1.4"]
    scenarios["pause-popup-away"] = into_level_3 + [
        "design-tap 48 739", "wait 1", "background", "wait 2", "foreground", "wait 3", "dump",
        "design-tap 350 345", "wait 2", "design-tap 973 736", "background", "wait 1", "foreground",
        "wait 2", "dump", "back", "wait 1", "back"]
    held = []
    for item in [(350, 345), (507, 345), (669, 345)]:  # resume, home, restart of the pause popup
        held += [f"down {item[0]} {768 - item[1]}", "background", "wait 1", "foreground", "wait 0.2",
                 f"up {item[0]} {768 - item[1]}", "wait 1.2", "dump"]
    scenarios["held-item-away"] = into_level_3 + ["design-tap 48 739", "wait 0.5"] + held + [
        "design-tap 350 345", "wait 1", "down 973 32", "background", "foreground", "up 973 32", "wait 1",
        "dump", "back", "wait 1", "back"]
    # A press on the picture held while the game is away: the release after the return does nothing.
    scenarios["held-press-away"] = into_level_3 + [
        "down 300 168", "background", "foreground", "up 300 168", "wait 1", "dump", "back", "wait 1", "back"]
    scenarios["time-away-board"] = into_level_3 + [f"design-tap {x:g} {y:g}" for x, y in objs[3]] + [
        "background", "wait 2", "foreground", "wait 0.45", "dump", "wait 0.1", "dump", "back", "wait 1", "back"]
    for name, lines in scenarios.items():
        with open(os.path.join(out, name + ".txt"), "w") as f:
            f.write("\n".join(lines) + "\n")
    print(f"{len(scenarios)} scenarios in {out}")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "scenarios")
