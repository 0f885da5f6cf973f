#!/usr/bin/env python3
"""What loading and holding the fifteen levels costs, as ratios measured in one run.

  bench/chain_cost.py [--build DIR] [--assets DIR] [--runs N] [--keep DIR]

Runs, interleaved (A B C D A B C D ...), so that a change of machine load moves
every candidate alike:
  chain   the headless fifteen-level chain (tests/scripts/level_chain.txt)
  menu    a headless run that only starts the game and shows the main menu
  drawn   the same chain with a screenshot of the main menu, the level select,
          every level and every completion board (GL through EGL)
  floor   a bare EGL context clearing and reading one 1024x768 frame (egl_floor)
and prints the median CPU time (user + system) and peak RSS of each, then
chain / menu CPU and drawn / floor peak memory. --keep DIR keeps the drawn
run's screenshots there (to compare two builds' pictures with png_compare).
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
source = os.path.dirname(here)
parser = argparse.ArgumentParser()
parser.add_argument("--build", default=os.path.join(source, "build"))
parser.add_argument("--assets", default=None)
parser.add_argument("--runs", type=int, default=7)
parser.add_argument("--keep", default=None, help="a folder for the drawn run's screenshots")
args = parser.parse_args()
assets = args.assets or os.path.join(args.build, "assets")
game = os.path.join(args.build, "hiddenten")
floor = os.path.join(args.build, "bench", "egl_floor")

scratch = tempfile.mkdtemp(prefix="hiddenten-chain-cost-")
chain_script = os.path.join(source, "tests", "scripts", "level_chain.txt")
drawn_script = os.path.join(scratch, "drawn.txt")
with open(chain_script) as src, open(drawn_script, "w") as out:
    out.write("screenshot %s/menu.png\n" % scratch)
    selected = boards = 0
    for line in src:
        out.write(line)
        m = re.match(r"# level (\d+)", line)
        if m:  # the level is on screen: one screenshot each
            out.write("screenshot %s/level-%s.png\n" % (scratch, m.group(1)))
        elif line.startswith("wait") and not selected:  # the level select, after the fade
            selected = 1
            out.write("screenshot %s/level-select.png\n" % scratch)
        elif "# the completion board" in line:
            boards += 1
            out.write("screenshot %s/board-%d.png\n" % (scratch, boards))
menu_script = os.path.join(scratch, "menu.txt")
with open(menu_script, "w") as out:
    out.write("wait 0.1\n")

candidates = {
    "chain": [game, "--headless", "--script", chain_script, "--assets", assets],
    "menu": [game, "--headless", "--script", menu_script, "--assets", assets],
    "drawn": [game, "--headless", "--script", drawn_script, "--assets", assets],
    "floor": [floor],
}


def run(cmd):
    """CPU seconds and peak RSS (KiB) of one child, measured by wait4."""
    proc = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(proc.pid, 0)
    err = proc.stderr.read().decode(errors="replace")
    proc.stderr.close()
    if status != 0:
        sys.exit("%s failed (%d): %s" % (cmd[0], status, err[-500:]))
    return usage.ru_utime + usage.ru_stime, usage.ru_maxrss


results = {name: ([], []) for name in candidates}
for _ in range(args.runs):
    for name, cmd in candidates.items():
        cpu, rss = run(cmd)
        results[name][0].append(cpu)
        results[name][1].append(rss)

print("chain_cost: %s, %d interleaved runs each (medians; spread min-max)" % (args.build, args.runs))
med = {}
for name, (cpus, rsss) in results.items():
    med[name] = (statistics.median(cpus), statistics.median(rsss))
    print("  %-6s CPU %7.1f ms (%6.1f-%6.1f)   peak RSS %6.1f MiB (%6.1f-%6.1f)" % (
        name, med[name][0] * 1e3, min(cpus) * 1e3, max(cpus) * 1e3,
        med[name][1] / 1024, min(rsss) / 1024, max(rsss) / 1024))
ratios = [c / m for c, m in zip(results["chain"][0], results["menu"][0])]
print("  chain / menu CPU: %.2f (per-pair %.2f-%.2f; goal at most 4)" % (
    med["chain"][0] / med["menu"][0], min(ratios), max(ratios)))
print("  headless chain peak: %.1f MiB (goal at most 32)" % (med["chain"][1] / 1024))
print("  drawn / floor peak memory: %.2f (goal at most 1.6)" % (med["drawn"][1] / med["floor"][1]))
if args.keep:
    os.makedirs(args.keep, exist_ok=True)
    for name in sorted(os.listdir(scratch)):
        if name.endswith(".png"):
            shutil.copy(os.path.join(scratch, name), args.keep)
shutil.rmtree(scratch, ignore_errors=True)
