#!/usr/bin/env python3
"""The browser build's budgets, measured on this machine's headless Chromium against a
loopback server (docs/performance.md keeps the figures):

    python3 bench/web/budgets.py [--roads]

- download: every file of build/web/site, gzip -9, as a host would send them;
- first frame: page time from the start of loading to the game's first drawn frame, on a
  fresh profile (nothing cached) and on a second visit (the offline copy), several runs;
- frame rate: animation frames a second the page runs in the menu and in the washing
  station (requestAnimationFrame counts, over 5 s each);
- with --roads, memory: the module's heap at the first menu, after one whole road, and
  after the road again (the second car to its end panel), played by touch."""
import glob
import gzip
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))), "tests", "web"))
from browser import SITE, Browser, Finger, Server, road, road_text  # noqa: E402


def download():
    total, rows = 0, []
    for path in sorted(glob.glob(os.path.join(SITE, "*"))):
        with open(path, "rb") as f:
            raw = f.read()
        packed = len(gzip.compress(raw, 9))
        total += packed
        rows.append((os.path.basename(path), len(raw), packed))
    for name, raw, packed in rows:
        print(f"  {name:24} {raw / 1e6:7.3f} MB  gzip {packed / 1e6:7.3f} MB")
    print(f"download, gzip, the whole page: {total / 1e6:.3f} MB")


def frames_per_second(b, seconds=5):
    start = b.js("return window.carservice.frames;")
    time.sleep(seconds)
    return (b.js("return window.carservice.frames;") - start) / seconds


def main():
    download()
    server = Server()
    try:
        cold, warm = [], []
        for _ in range(3):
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
        print(f"first frame, fresh profile: {' '.join(f'{ms:.0f}' for ms in cold)} ms (median {statistics.median(cold):.0f})")
        print(f"first frame, second visit:  {' '.join(f'{ms:.0f}' for ms in warm)} ms (median {statistics.median(warm):.0f})")

        b = Browser()
        try:
            b.go(server.url)
            b.wait_first_frame()
            time.sleep(6)
            print(f"frame rate, menu: {frames_per_second(b):.1f} a second")
            b.go(server.url + "?scene=3Washing")
            b.wait_first_frame()
            time.sleep(4)
            print(f"frame rate, washing station: {frames_per_second(b):.1f} a second")
            if "--roads" in sys.argv[1:]:
                whole, lap = road_text(), road_text(last="14Final")
                assert whole.startswith(lap), "the road's first lap is not where the whole road starts"
                b.go(server.url + "?seed=3")
                b.wait_first_frame()
                heap = [b.js("return Module.carserviceHeapBytes();")]
                commands, places = road(whole)
                split = len(road(lap)[0])
                finger = Finger(b)
                finger.play(commands[:split], places[:split])
                heap.append(b.js("return Module.carserviceHeapBytes();"))
                finger.play(commands[split:], places[split:])
                heap.append(b.js("return Module.carserviceHeapBytes();"))
                print("heap: menu {:.1f} MB, after one road {:.1f} MB, after the second {:.1f} MB".format(
                    *(h / 1e6 for h in heap)))
        finally:
            b.close()
    finally:
        server.stop()


if __name__ == "__main__":
    main()
