#!/usr/bin/env python3
"""The browser build's budgets, measured on this machine's headless Chromium against a
loopback server (docs/performance.md keeps the figures):

    python3 bench/web/budgets.py [--site DIR] [--runs N] [--roads]

- download: every file of the site, gzip -9, as a host would send them;
- first frame: page time from the start of loading to the game's first drawn frame, on a
  fresh profile (nothing cached) and on a second visit (the offline copy), N runs each;
- frame rate: animation frames a second the page runs in the menu and in the washing
  station (requestAnimationFrame counts), N spans of 5 s each;
- with --roads, instead, memory: the module's memory and the page's script heap at the
  first menu, at the first car's end panel and after the second car's road to home (the
  chain played twice: the whole road), by touch in one page (about 20 minutes). The
  script heap holds the game's trace, which the player of the road reads.

Figures are given as min / median / max, with the machine's load average before and after."""
import argparse
import glob
import gzip
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))), "tests", "web"))
from browser import SITE, Browser, Finger, Server, road, road_text  # noqa: E402


def load():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


def spread(values, unit, digits=0):
    return f"{min(values):.{digits}f} / {statistics.median(values):.{digits}f} / {max(values):.{digits}f} {unit}"


def download(site):
    total = 0
    for path in sorted(glob.glob(os.path.join(site, "*"))):
        with open(path, "rb") as f:
            raw = f.read()
        packed = len(gzip.compress(raw, 9))
        total += packed
        print(f"  {os.path.basename(path):24} {len(raw) / 1e6:7.3f} MB  gzip {packed / 1e6:7.3f} MB")
    print(f"download, gzip, the whole page: {total / 1e6:.3f} MB")


def first_frames(server, runs):
    cold, warm = [], []
    for _ in range(runs):
        b = Browser()
        try:
            b.go(server.url)
            cold.append(b.wait_first_frame())
            b.js_async("var done = arguments[arguments.length - 1];"
                       "navigator.serviceWorker.ready.then(function () { done(true); });")
            time.sleep(1)
            b.go(server.url)
            warm.append(b.wait_first_frame())
        finally:
            b.close()
    print(f"first frame, fresh profile (min / median / max): {spread(cold, 'ms')}")
    print(f"first frame, second visit (min / median / max):  {spread(warm, 'ms')}")


def frame_rates(b, server, runs):
    def rate(seconds=5):
        start = b.js("return window.carservice.frames;")
        time.sleep(seconds)
        return (b.js("return window.carservice.frames;") - start) / seconds

    b.go(server.url)
    b.wait_first_frame()
    time.sleep(6)
    print(f"frame rate, menu (min / median / max): {spread([rate() for _ in range(runs)], 'a second', 1)}")
    b.go(server.url + "?scene=3Washing")
    b.wait_first_frame()
    time.sleep(4)
    print(f"frame rate, washing station (min / median / max): {spread([rate() for _ in range(runs)], 'a second', 1)}")


def roads(b, server):
    def memory():
        return b.js("return [Module.carserviceHeapBytes(), performance.memory ? performance.memory.usedJSHeapSize : 0];")

    # One page, never reloaded: the first car's lap to its end panel, then the second's
    # from the replay to home.
    whole, lap = road_text(), road_text(last="14Final")
    assert whole.startswith(lap), "the road's first lap is not where the whole road starts"
    commands, places = road(whole)
    split = len(road(lap)[0])
    b.go(server.url + "?trace&seed=3")
    b.wait_first_frame()
    marks = [("the first menu", memory())]
    finger = Finger(b)
    finger.play(commands[:split], places[:split])
    marks.append(("the first car's end panel", memory()))
    finger.play(commands[split:], places[split:])
    marks.append(("the second car's, and home", memory()))
    scenes = b.scene_loads()
    assert scenes.count("14Final") == 2 and scenes[-1] == "1Menu", f"the road did not get home: {scenes}"
    for what, (module, script) in marks:
        print(f"memory at {what}: module {module / 1e6:.1f} MB, page script heap {script / 1e6:.1f} MB")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--site", default=SITE)
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--roads", action="store_true")
    args = ap.parse_args()
    print(f"site {args.site}; load average {load()}")
    server = Server(args.site)
    try:
        if not args.roads:
            download(args.site)
            first_frames(server, args.runs)
        b = Browser()
        try:
            if args.roads:
                roads(b, server)
            else:
                frame_rates(b, server, args.runs)
        finally:
            b.close()
    finally:
        server.stop()
    print(f"load average {load()}")


if __name__ == "__main__":
    main()
