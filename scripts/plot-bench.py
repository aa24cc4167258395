#!/usr/bin/python3
"""Draws the frame-time chart of scopeline-bench's results: the played mission's frame times
over the run, the frame cost per part and per soldier against the number of soldiers, and (when
the bench ran with --render) the windowed mission's frame times with its draw calls.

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
    render = r.get("render")
    panels = 3 if render else 2
    fig, axes = plt.subplots(1, panels, figsize=(6.5 * panels, 4.8))
    a, b = axes[0], axes[1]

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
        if all("per_soldier_us" in s for s in stress):
            per = b.twinx()
            per.plot(xs, [s["per_soldier_us"] for s in stress], "o--", color="#555", label="per soldier (us)")
            per.set_ylabel("us per soldier")
            per.set_ylim(bottom=0)
            per.legend(loc="upper center", fontsize=8)
    if render:
        c = axes[2]
        rs = render.get("frame_series_ms", [])
        c.plot([i / 60.0 for i in range(len(rs))], rs, lw=0.6, color="#4f81bd")
        c.axhline(1000.0 / 60.0, color="#c0504d", lw=0.8, ls="--", label="60 fps")
        c.axhline(render["frame"]["median_ms"], color="#333", lw=0.8, ls=":",
                  label="median %.1f ms (%.0f fps)" % (render["frame"]["median_ms"], render["fps_median"]))
        c.set_title("windowed mission %dx%d: %.0f draw calls, %.0f triangles"
                    % (render["width"], render["height"], render["draw_calls"]["median"], render["triangles"]["median"]))
        c.set_xlabel("game time (s)")
        c.set_ylabel("frame time (ms)")
        c.legend(loc="upper right", fontsize=8)
    fig.tight_layout()
    fig.savefig(out, dpi=110)
    print("wrote", out)


if __name__ == "__main__":
    main()
