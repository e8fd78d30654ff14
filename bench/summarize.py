#!/usr/bin/env python3
"""Turns the benchmark executables' JSON outputs into one throughput table, grouped by engine.

Benchmarks are named BM_<Engine>_<what>; the engine is the part before the second underscore."""
import json
import sys


def main(*paths):
    benchmarks = []
    for path in paths:
        try:
            with open(path) as f:
                benchmarks += json.load(f).get("benchmarks", [])
        except (OSError, ValueError):
            print(f"{path}: no results", file=sys.stderr)
    rows = []
    for b in benchmarks:
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
            continue
        name = b["name"]
        # Arguments and captures follow a "/": BM_Engine_what/arg.
        parts = name.split("/", 1)[0].split("_", 2)
        engine = parts[1] if len(parts) > 1 and parts[0] == "BM" else name
        if b.get("error_occurred"):
            rows.append((engine, name, "skipped: " + b.get("error_message", ""), "", ""))
            continue
        unit = b.get("time_unit", "ns")
        scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[unit]
        seconds = b["real_time"] * scale
        mbps = b.get("bytes_per_second")
        items = b.get("items_per_second")
        rows.append((engine, name,
                     f"{seconds * 1e3:.3f} ms" if seconds >= 1e-4 else f"{seconds * 1e6:.2f} us",
                     f"{mbps / 1e6:.1f} MB/s" if mbps else "",
                     f"{items:,.0f} /s" if items else ""))
    widths = [max(len(str(r[i])) for r in rows + [("engine", "benchmark", "time", "throughput", "items")])
              for i in range(5)]
    header = ("engine", "benchmark", "time", "throughput", "items")
    line = "  ".join(h.ljust(w) for h, w in zip(header, widths))
    print(line)
    print("-" * len(line))
    previous = None
    for r in sorted(rows, key=lambda r: r[0]):
        if previous is not None and r[0] != previous:
            print()
        previous = r[0]
        print("  ".join(str(c).ljust(w) for c, w in zip(r, widths)))


if __name__ == "__main__":
    main(*sys.argv[1:])
