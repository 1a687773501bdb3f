#!/usr/bin/env python3
"""Times the positions of `zanthe-engine bench` one by one with `analyse`, for several engine
builds and thread counts taken in turns run by run, and prints the medians.

    python3 bench/suite_times.py BINARY@THREADS [BINARY@THREADS ...]

The positions are those the first binary's `bench` names. A thread count written mTHREADS runs
under `taskset -c 0,1`. The first variant is the base of the ratios printed. N (default 15)
sets the rounds. Every variant must find the same move, score, evaluations and iterations; DIFF
is printed otherwise. POSITIONS="SIZE PIECES LEVEL [MOVES]; ..." times those positions instead
(moves written as in the game, "3,3 4,4").
"""
import json
import os
import re
import statistics
import subprocess
import sys

BENCH_LINE = re.compile(r'^size (\d+) pieces +(\d+) level (\d+) moves "([^"]*)"')


def bench_suite(binary):
    """The positions of `binary bench`, as its lines name them: size, piece limit, level, moves."""
    out = subprocess.run([binary, "bench", "--threads", "1"], capture_output=True, text=True,
                         check=True).stdout
    return [(int(m[1]), int(m[2]), int(m[3]), m[4])
            for m in map(BENCH_LINE.match, out.splitlines()) if m]


def positions(binary):
    """POSITIONS' positions where it is set, else those of `binary bench`."""
    given = os.environ.get("POSITIONS", "").strip()
    if not given:
        return bench_suite(binary)
    chosen = []
    for text in given.split(";"):
        size, pieces, level, *moves = text.split()
        chosen.append((int(size), int(pieces), int(level), " ".join(moves)))
    return chosen


def run(variant, size, pieces, level, moves):
    binary, _, threads = variant.partition("@")
    cmd = [binary, "analyse", "--size", str(size), "--pieces", str(pieces), "--level",
           str(level), "--moves", moves, "--threads", threads.lstrip("m")]
    if threads.startswith("m"):
        cmd = ["taskset", "-c", "0,1"] + cmd
    out = json.loads(subprocess.run(cmd, capture_output=True, text=True, check=True).stdout)
    return out["seconds"], (out["move"], out["score"], out["evals"], out["iterations"])


def main():
    variants = sys.argv[1:]
    if not variants:
        sys.exit(__doc__)
    rounds = int(os.environ.get("N", "15"))
    print("load", open("/proc/loadavg").read().strip(), flush=True)
    for size, pieces, level, moves in positions(variants[0].partition("@")[0]):
        times = {v: [] for v in variants}
        results = set()
        for _ in range(rounds):
            for v in variants:
                seconds, result = run(v, size, pieces, level, moves)
                times[v].append(seconds)
                results.add(result)
        base = statistics.median(times[variants[0]])
        cells = " ".join(
            f"{v}={statistics.median(times[v]) * 1000:.3f}ms({base / statistics.median(times[v]):.2f})"
            for v in variants)
        print(f"{size} {pieces:2d} L{level} {moves[:20]:20s} {cells}",
              "OK" if len(results) == 1 else f"DIFF {results}", flush=True)
    print("load", open("/proc/loadavg").read().strip(), flush=True)


if __name__ == "__main__":
    main()
