#!/usr/bin/python3
"""Prints the table of a campaign run's missions and draws its chart: cash, gold and level after
each mission, each point coloured by the mission's result, the rifles and badges bought marked.

usage: scripts/plot-campaign.py [bench/campaign.json] [bench/campaign.png]
(the JSON is the summary a run with --summary prints)
"""
import json
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

RESULT_COLOURS = {"completed": "#2e8b57", "failed": "#c0392b", "unfinished": "#999999"}
ITEMS = ("grenade", "health kit")


def items_text(items):
    counts = {}
    for p in items:
        counts[p] = counts.get(p, 0) + 1
    return ", ".join(p if n == 1 else "%s ×%d" % (p, n) for p, n in counts.items()) or "-"


def print_table(summary):
    print("| # | mission | level | result | rifle | kills | head shots | barrels | cars | cash | gold | purchases "
          "| gifts |")
    print("|---|---|---|---|---|---|---|---|---|---|---|---|---|")
    for i, r in enumerate(summary["missions"], 1):
        result = r["result"] + (" (%s)" % r["reason"] if r.get("reason") else "")
        gifts = items_text(r.get("gifts", []))
        if r.get("gifts"):
            gifts += " (+%d cash, +%d gold)" % (r["gift_cash"], r["gift_gold"])
        print("| %d | %d | %d | %s | %s | %d | %d | %d | %d | %d → %d | %d → %d | %s | %s |" % (
            i, r["mission"], r["level"], result, r["rifle_name"], r["kills"], r["head_shots"], r["barrels"],
            r["cars"], r["cash_before"], r["cash_after"], r["gold_before"], r["gold_after"],
            items_text(r["purchases"]), gifts))
    print()
    print("%d missions: %d completed, %d failed; level %d; rifles %s; badges %s" % (
        summary["missions_played"], summary["missions_completed"], summary["missions_failed"], summary["level"],
        ", ".join(summary["rifles_owned"]) or "-", ", ".join(summary["badges_owned"]) or "-"))


def draw(summary, out):
    rows = summary["missions"]
    xs = list(range(1, len(rows) + 1))
    fig, (cash, gold, level) = plt.subplots(3, 1, figsize=(13, 8), sharex=True,
                                            gridspec_kw={"height_ratios": [3, 2, 1.2]})
    colours = [RESULT_COLOURS.get(r["result"], "#000") for r in rows]
    for ax, key, name in ((cash, "cash", "cash"), (gold, "gold", "gold")):
        after = [r[key + "_after"] for r in rows]
        ax.plot([0] + xs, [rows[0][key + "_before"] if rows else 0] + after, color="#555", lw=1)
        ax.scatter(xs, after, c=colours, s=22, zorder=3)
        ax.set_ylabel(name + " after the mission")
        ax.grid(alpha=0.3)
    for x, r in zip(xs, rows):
        bought = [p for p in r["purchases"] if p not in ITEMS]
        for k, p in enumerate(bought):
            target = gold if p.startswith("badge ") else cash
            y = r["gold_after" if target is gold else "cash_after"]
            target.annotate(p, (x, y), xytext=(0, 10 + 11 * k), textcoords="offset points", fontsize=7,
                            ha="center", color="#1f4e79")
    level.step(xs, [r["level"] for r in rows], where="post", color="#8064a2")
    if rows:
        level.annotate("level %d at the end" % summary["level"], (xs[-1], rows[-1]["level"]), xytext=(-4, -12),
                       textcoords="offset points", fontsize=8, ha="right", color="#8064a2")
    level.set_ylabel("level played at")
    level.set_yticks(sorted({r["level"] for r in rows} | {summary["level"]}) or [1])
    level.set_xlabel("mission of the run (its number below the axis)")
    level.set_xticks(xs)
    level.set_xticklabels([str(r["mission"]) for r in rows], fontsize=7)
    level.grid(alpha=0.3)
    handles = [plt.Line2D([], [], marker="o", ls="", color=c, label=n) for n, c in RESULT_COLOURS.items()]
    cash.legend(handles=handles, loc="upper left", fontsize=8)
    cash.set_title("campaign from a fresh install: %d missions, level %d at the end" % (len(rows), summary["level"]))
    fig.tight_layout()
    fig.savefig(out, dpi=110)
    print("wrote", out)


def main():
    src = sys.argv[1] if len(sys.argv) > 1 else "bench/campaign.json"
    out = sys.argv[2] if len(sys.argv) > 2 else "bench/campaign.png"
    with open(src) as f:
        summary = json.load(f)
    print_table(summary)
    draw(summary, out)


if __name__ == "__main__":
    main()
