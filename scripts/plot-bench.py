#!/usr/bin/python3
"""Draws the frame-time chart of scopeline-bench's results: the played mission's frame times
over the run, and the frame cost per part against the number of soldiers.

usage: scripts/plot-bench.py [bench/results.json] [bench/frame_times.png]
"""
import json
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402


def main():
    src = sys.argv[1] if len(sys.argv) > 1 else "bench/results.json"
    out = sys.argv[2] if len(sys.argv) > 2 else "bench/frame_times.png"
    with open(src) as f:
        r = json.load(f)
    fig, (a, b) = plt.subplots(1, 2, figsize=(13, 4.8))

    m = r["mission"]
    series = m.get("frame_series_ms", [])
    a.plot([i / 60.0 for i in range(len(series))], series, lw=0.6, color="#c0504d")
    a.axhline(m["frame"]["median_ms"], color="#333", lw=0.8, ls="--", label="median %.3f ms" % m["frame"]["median_ms"])
    a.axhline(m["frame"]["p99_ms"], color="#888", lw=0.8, ls=":", label="p99 %.3f ms" % m["frame"]["p99_ms"])
    title = "mission on %s" % m.get("scene", "?")
    if "mission" in m:
        title += " (mission %d, %s)" % (m["mission"]["mission"], m["mission"]["result"])
    a.set_title(title)
    a.set_xlabel("game time (s)")
    a.set_ylabel("frame time (ms)")
    a.legend(loc="upper right")

    stress = r.get("stress", [])
    if stress:
        n = [s["soldiers"] for s in stress]
        parts = ["physics", "navigation", "ai", "animation", "logic"]
        colours = ["#4f81bd", "#9bbb59", "#c0504d", "#8064a2", "#f79646"]
        bottom = [0.0] * len(n)
        xs = range(len(n))
        for p, c in zip(parts, colours):
            v = [s[p]["median_ms"] for s in stress]
            b.bar(xs, v, bottom=bottom, color=c, label=p)
            bottom = [x + y for x, y in zip(bottom, v)]
        b.plot(xs, [s["frame"]["median_ms"] for s in stress], "k.-", label="whole frame (median)")
        b.plot(xs, [s["frame"]["p99_ms"] for s in stress], "k:", label="whole frame (p99)")
        b.set_xticks(list(xs))
        b.set_xticklabels([str(x) for x in n])
        b.set_xlabel("soldiers")
        b.set_ylabel("ms per frame (median)")
        b.set_title("frame cost by soldiers")
        b.legend(loc="upper left", fontsize=8)
    fig.tight_layout()
    fig.savefig(out, dpi=110)
    print("wrote", out)


if __name__ == "__main__":
    main()
