#!/usr/bin/env python3
"""Plays levels one after another in the headless game and watches its resident memory.

    bench/memory.py build/release/bin/dovecroft-drive [--mode tile|classic] [--levels 100]

A fresh player settles in and wins one level after another through the driver's real input, as a player would:
tile levels from the home screen's play button, or classic levels from the pre-game that the classic launch opens.
After each level the game's resident set is read from /proc. The summary gives the peak (the kernel's high-water
mark), the resident set after the warm-up levels and after the last one, and the growth per level fitted over all
levels after the warm-up. It fails when the driver cannot finish a level or the peak passes the budget.
"""
import argparse
import json
import subprocess
import sys
import tempfile
import time
from pathlib import Path

MEGABYTE = 1024 * 1024
BUDGET_MB = 200
# Levels before the memory counts: the first ones load the home, the board's pools and the effects once.
WARM_UP = 10
NOW = 1768392000

# What one won level takes, from a screen that waits for the player to the next such screen. A tile level's win may
# lead through a gift or a chest to the reward panel, which settling answers on the way. A classic level's win may
# bring the offer to share it over the level-complete window (after five wins in a row), which settling closes
# before it goes on to the next level's pre-game.
TILE_LEVEL = "play\nwin\nsettle Match3RewardPanel\nwait 1\ntap Match3RewardPanel\nwait 4\nsettle\nstate\n"
CLASSIC_LEVEL = "tap play\nwait 4\nwin\nwait 2\nsettle play\nstate\n"


def resident(pid):
    """The process's resident set and its high-water mark, in bytes."""
    fields = {}
    for line in Path(f"/proc/{pid}/status").read_text().splitlines():
        name, _, value = line.partition(":")
        if name in ("VmRSS", "VmHWM"):
            fields[name] = int(value.split()[0]) * 1024
    return fields["VmRSS"], fields["VmHWM"]


def slope(points):
    """The least-squares growth per level of (level, bytes) points."""
    if len(points) < 2:
        return 0.0
    mean_x = sum(x for x, _ in points) / len(points)
    mean_y = sum(y for _, y in points) / len(points)
    spread = sum((x - mean_x) ** 2 for x, _ in points)
    return sum((x - mean_x) * (y - mean_y) for x, y in points) / spread


class Game:
    """The driver with a fresh data folder, fed one command block at a time."""

    def __init__(self, drive, data, log, options):
        self.log = log
        self.process = subprocess.Popen([drive, "--seed", "11", "--now", str(NOW), "--data-dir", str(data), *options],
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=log, text=True)

    def run(self, commands):
        """Sends commands that end in `state` and returns the state they lead to, or None if the game gave up."""
        try:
            self.process.stdin.write(commands)
            self.process.stdin.flush()
        except BrokenPipeError:
            return None
        line = self.process.stdout.readline()
        return json.loads(line) if line.startswith("{") else None

    def close(self):
        try:
            self.process.stdin.close()
        except BrokenPipeError:
            pass
        return self.process.wait()


def first_level(drive, data, log):
    """Wins the first level as a new player does, so that a classic launch finds a player who has played."""
    game = Game(drive, data, log, [])
    state = game.run("settle\nplay\nwin\nsettle\nstate\n")
    game.close()
    return state is not None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("drive", type=Path)
    parser.add_argument("--mode", choices=["tile", "classic"], default="tile")
    parser.add_argument("--levels", type=int, default=100)
    parser.add_argument("--size", default="1280x720")
    arguments = parser.parse_args()

    with tempfile.TemporaryDirectory() as work:
        data = Path(work) / "data"
        log_path = Path(work) / "log"
        with open(log_path, "w") as log:
            if arguments.mode == "classic" and not first_level(arguments.drive, data, log):
                sys.exit("the first level was not won")
            options = ["--size", arguments.size]
            if arguments.mode == "classic":
                options += ["--start", "classic"]
            game = Game(arguments.drive, data, log, options)
            opening = "settle\nstate\n" if arguments.mode == "tile" else "until ZGameLogic\nwait 4\nstate\n"
            level_commands = TILE_LEVEL if arguments.mode == "tile" else CLASSIC_LEVEL
            started = time.monotonic()
            state = game.run(opening)
            points = []
            peak = 0
            for level in range(1, arguments.levels + 1):
                if state is None:
                    break
                state = game.run(level_commands)
                if state is None:
                    break
                # The kernel updates the high-water mark lazily, so the largest one seen is kept.
                rss, mark = resident(game.process.pid)
                peak = max(peak, mark)
                points.append((level, rss))
                print(f"level {level:3}: game level {state['level']:3}, {rss / MEGABYTE:6.1f} MB resident, peak "
                      f"{peak / MEGABYTE:6.1f} MB, {state['errors']} errors, {time.monotonic() - started:6.0f} s",
                      flush=True)
            game.close()
        if state is None:
            print("\n".join(log_path.read_text().splitlines()[-8:]), file=sys.stderr)

    counted = [point for point in points if point[0] > WARM_UP]
    print(f"mode {arguments.mode}: {len(points)} of {arguments.levels} levels won, peak {peak / MEGABYTE:.1f} MB "
          f"resident (budget {BUDGET_MB} MB)")
    if counted:
        warm, last = points[WARM_UP - 1], counted[-1]
        print(f"after level {warm[0]}: {warm[1] / MEGABYTE:.1f} MB, after level {last[0]}: {last[1] / MEGABYTE:.1f} "
              f"MB, growth {slope(counted) / 1024:.1f} kB per level")
    if len(points) < arguments.levels or peak > BUDGET_MB * MEGABYTE:
        sys.exit(1)


if __name__ == "__main__":
    main()
