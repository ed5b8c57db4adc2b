#!/usr/bin/env python3
"""The browser build, played by touch in headless Chromium (real time; the page's own
clock). Run after scripts/web.sh and the desktop build (whose headless run rehearses the
road to learn where things are):

    python3 tests/web/browser_test.py [--whole-road]

It checks, in order: the page loads and the game logs its first frame; a grown-up's mute
is saved, and a reload keeps it; a touch on Play reaches car selection and a touch road
through the washing station reaches its Next; after that first visit, with the server
stopped, the page loads again from its offline copy and plays. Screenshots of the menu
and the washing station go to build/web/shots/. --whole-road plays every road script to
the end panel as well."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import ROOT, Browser, Finger, Server, road, road_text, wait_until  # noqa: E402

SHOTS = os.path.join(ROOT, "build", "web", "shots")


def step(text):
    print(f"web test: {text}", flush=True)


def first_visit(b, server):
    b.go(server.url + "?trace&seed=3")
    ms = b.wait_first_frame()
    lines = b.lines()
    assert any(l.startswith("first frame drawn") for l in lines), lines[-20:]
    step(f"first frame {ms:.0f} ms after the page started loading")
    return ms


def mute_and_reload(b, server):
    commands, places = road("wait 6\ntap privacybtn\nwait 1\ntap MusicBtn\nwait 0.5\ntap OkBtn\nwait 0.5\n")
    Finger(b).play(commands, places)
    b.screenshot(os.path.join(SHOTS, "menu.png"))
    prefs = b.read("/save/prefs.txt") or ""
    assert "muteMusic=1" in prefs, f"the music mute was not saved: {prefs!r}"
    b.wait_saved()
    b.go(server.url + "?trace&seed=3")
    b.wait_first_frame()
    kept = b.read("/save/prefs.txt") or ""
    assert "muteMusic=1" in kept, f"a reload lost the saved mute: {kept!r}"
    step("a reload keeps the saved mute")


def washing(b, server):
    commands, places = road(road_text(last="3Washing"))

    def before(name):
        if name == "NextBtn":
            b.screenshot(os.path.join(SHOTS, "washing.png"))

    Finger(b).play(commands, places, on_tap=before)
    b.wait_scene("4DentRepairing", 15)
    step("touch: Play, car selection, the whole washing station and its Next")


def offline(b, server):
    b.js_async("var done = arguments[arguments.length - 1];"
               "navigator.serviceWorker.ready.then(function () { done(true); });")
    wait_until("the offline copy to control the page",
               lambda: b.js("return !!navigator.serviceWorker.controller;"), 20)
    server.stop()
    b.go(server.url + "?trace&seed=3")
    b.wait_first_frame()
    commands, places = road("wait 6\ntap Play\nwait-scene 2Selection 10\n")
    Finger(b).play(commands, places)
    step("with the server stopped the page loads from its offline copy and plays")


def whole_road(b, server):
    commands, places = road(road_text())
    Finger(b).play(commands, places)
    ends = [e for e in b.trace() if e.get("event") == "scene" and "request" not in e]
    step(f"the whole road by touch: {len(ends)} scene loads, last {ends[-1].get('name') if ends else None}")


def main():
    whole = "--whole-road" in sys.argv[1:]
    if not os.path.exists(os.path.join(ROOT, "build", "web", "site", "index.html")):
        sys.exit("web test: no build/web/site (run scripts/web.sh first)")
    server = Server()
    b = Browser()
    try:
        first_visit(b, server)
        mute_and_reload(b, server)
        # A muted game plays exactly as an audible one, so the road's rehearsal (without
        # saved data) still tells where everything is.
        b.go(server.url + "?trace&seed=3")
        b.wait_first_frame()
        washing(b, server)
        if whole:
            b.go(server.url + "?trace&seed=3")
            b.wait_first_frame()
            whole_road(b, server)
        offline(b, server)
    finally:
        b.close()
        server.stop()
    step("passed")


if __name__ == "__main__":
    main()
