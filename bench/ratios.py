#!/usr/bin/env python3
"""Prints the renderer and first-frame ratios against their bare baselines.

Reads the JSON files Google Benchmark wrote (several rounds, each program run in turn,
so the load of a shared machine falls on both alike) and prints, per load, the median
time of each side and their ratio."""
import json
import statistics
import sys


def times(paths):
    out = {}
    for path in paths:
        with open(path) as f:
            data = json.load(f)
        for b in data["benchmarks"]:
            if b.get("run_type") == "aggregate" or b.get("error_occurred"):
                continue
            out.setdefault(b["run_name"], []).append(
                (b["real_time"], b.get("cpu_ms"), b.get("engine_cpu_ms"), b.get("driver_thread_ms"),
                 b.get("raster_cpu_ms")))
    return out


def counters(paths, run_name, keys):
    """The given counters of one benchmark, a list per key over the rounds."""
    out = {k: [] for k in keys}
    for path in paths:
        with open(path) as f:
            data = json.load(f)
        for b in data["benchmarks"]:
            if b.get("run_name") != run_name or b.get("run_type") == "aggregate" or b.get("error_occurred"):
                continue
            for k in keys:
                if k in b:
                    out[k].append(b[k])
    return out


def median(xs):
    return statistics.median(xs) if xs else float("nan")


def main(paths):
    t = times(paths)
    rows = [
        ("clear and present only", "BM_BareGlFrame/0/real_time", "BM_RenderFrame/0/real_time"),
        ("500 sprites + 300 polygons", "BM_BareGlFrame/500/real_time", "BM_RenderFrame/500/real_time"),
        ("2,000 sprites + 300 polygons", "BM_BareGlFrame/2000/real_time", "BM_RenderFrame/2000/real_time"),
        ("8,000 sprites + 300 polygons", "BM_BareGlFrame/8000/real_time", "BM_RenderFrame/8000/real_time"),
        # Both sides ours: the labels against sprites covering about their area.
        ("200 outlined labels (bare column: 950 sprites of their area, ours)", "BM_RenderSpritesOfTheLabelsArea/real_time",
         "BM_RenderLabelsAlone/real_time"),
        ("first frame from process start", "BM_FirstFrameBareWindow/iterations:10/manual_time",
         "BM_FirstFrameGame/iterations:10/manual_time"),
    ]
    # The CPU columns follow the work where the times follow the machine's load: the bare
    # program's thread does its own and the driver's vertex work; ours splits it between the
    # main thread (its own part in the column after) and the GL dispatch thread.
    # The rounds' own ratios (each round's ours over its bare, in the order of the files) show
    # how far the load moved the figure.
    # The rasteriser's threads fill the pixels, most of a frame's CPU on both sides.
    print("| load | bare | ours | ratio | rounds' ratios | bare: its thread's CPU | ours: main-thread CPU "
          "| of it outside the GL driver | ours: GL dispatch thread | rasteriser CPU, bare / ours |")
    print("| --- | --- | --- | --- | --- | --- | --- | --- | --- | --- |")

    def ms(xs):
        xs = [x for x in xs if x is not None]
        return f"{median(xs):.2f} ms" if xs else ""

    for name, bare, ours in rows:
        if not t.get(bare) or not t.get(ours):
            continue
        pairs = [o[0] / b[0] for b, o in zip(t[bare], t[ours])]
        spread = f"{min(pairs):.2f}–{max(pairs):.2f}×" if len(pairs) > 1 else ""
        b = median([r[0] for r in t.get(bare, [])])
        o = median([r[0] for r in t.get(ours, [])])
        bare_cpu = ms([r[1] for r in t.get(bare, [])])
        cpu = ms([r[1] for r in t.get(ours, [])])
        engine = ms([r[2] for r in t.get(ours, [])])
        dispatch = ms([r[3] for r in t.get(ours, [])])
        raster = f"{ms([r[4] for r in t[bare]])} / {ms([r[4] for r in t[ours]])}"
        print(f"| {name} | {b:.2f} ms | {o:.2f} ms | {o / b:.2f}× | {spread} | {bare_cpu} | {cpu} | {engine} | {dispatch} | {raster} |")
    # The game's own start: each real start follows a bare window in the same benchmark, and
    # the counters give the medians of both sides; memory is the peak resident of each process.
    paired = [
        ("first start, to the language welcome", "BM_FirstFrameWelcome/iterations:10/manual_time", "ms"),
        ("returning player, to the title", "BM_FirstFrameReturning/iterations:10/manual_time", "ms"),
        ("peak resident: 600 frames of a first start (bare: 2,000 sprites)",
         "BM_PeakResidentFirstStart/iterations:3/manual_time", "mib"),
    ]
    for name, run, unit in paired:
        c = counters(paths, run, [f"bare_{unit}", f"ours_{unit}"])
        if not c[f"bare_{unit}"]:
            continue
        b = median(c[f"bare_{unit}"])
        o = median(c[f"ours_{unit}"])
        shown = "MiB" if unit == "mib" else "ms"
        print(f"| {name} | {b:.2f} {shown} | {o:.2f} {shown} | {o / b:.2f}× | | | | | | |")
    rounds = max((len(v) for v in t.values()), default=0)
    print(f"(medians of {rounds} rounds)")


if __name__ == "__main__":
    main(sys.argv[1:])
