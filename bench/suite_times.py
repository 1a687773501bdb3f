#!/usr/bin/env python3
"""Times the positions of `zanthe-engine bench` one by one with `analyse`, for several engine
builds and thread counts taken in turns run by run, and prints the medians.

    python3 bench/suite_times.py BINARY@THREADS [BINARY@THREADS ...]

A thread count written mTHREADS runs under `taskset -c 0,1`. The first variant is the base of
the ratios printed. N (default 15) sets the rounds. Every variant must find the same move,
score, evaluations and iterations; DIFF is printed otherwise.
"""
import json
import os
import statistics
import subprocess
import sys

# The suite of src/computer/bench_suite.cpp: size, piece limit, level, moves.
SUITE = [
    (3, 3, 9, ""),
    (3, 3, 9, "1,1"),
    (4, 4, 9, "3,1 2,4 1,3 3,3"),
    (4, 7, 9, "2,2 3,3"),
    (5, 5, 7, ""),
    (5, 6, 6, "1,1 4,5 4,2 1,4 3,1 3,4 3,5 4,1 5,3 2,4 1,5"),
    (5, 8, 6, "3,3"),
    (5, 11, 6, "3,3 2,2 2,4"),
    (6, 6, 5, ""),
    (6, 14, 5, "1,5 4,1 1,1 2,1 3,1 5,3 6,3 2,3 5,4 4,2 1,3 5,2 3,3 2,6"),
    (6, 17, 5, "3,3 4,4 3,4 4,3"),
    (6, 12, 6, "1,1 6,6 2,2 5,5 3,4 4,3 1,6 6,1"),
]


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
    for size, pieces, level, moves in SUITE:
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
