#!/usr/bin/env python3
"""The browser build, played by touch in headless Chromium (real time; the page's own
clock). Run after scripts/web.sh and the desktop build (whose headless run rehearses the
road to learn where things are):

    python3 tests/web/browser_test.py [--whole-road]

It checks, in order: the page loads and the game logs its first frame; held upright the
game pauses behind the picture asking to turn the device, and plays on once turned back;
the first touch takes full screen; a grown-up's mute is saved, and a reload keeps it; a link out opens in a new tab at once
with the grown-ups' check off, and waits behind the check with it on; a broken house-ad
service (an answer that never comes, one the browser may not read) leaves the game
playing; storage the browser refuses leaves it playing from memory, and nothing saved
earlier is lost; a touch on Play reaches car selection and a touch road through the
washing station reaches its Next; a new build replaces the offline copy whole; with the
server stopped, the page loads again from its offline copy and plays; and with sound
blocked until a touch, the game plays silent and its sound starts on the first touch.
Screenshots of the menu and the washing station go to build/web/shots/. --whole-road
plays the whole road, both cars, by touch to the end panel as well."""
import http.server
import json
import os
import re
import shutil
import sys
import tempfile
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import ROOT, SITE, Browser, Finger, Server, free_port, road, road_text, wait_until  # noqa: E402

SHOTS = os.path.join(ROOT, "build", "web", "shots")
APP_ID = "com.plombwixo.carservice"
# A tap on Play, and the loading bar's 2.5 s to car selection.
PLAY = "wait 6\ntap Play\nwait-scene 2Selection 10\n"


def step(text):
    print(f"web test: {text}", flush=True)


def play(b, text, **kw):
    commands, places = road(text)
    Finger(b).play(commands, places, **kw)


def visit(b, server):
    b.go(server.url + "?trace&seed=3")
    return b.wait_first_frame()


def count(b, text):
    return sum(text in line for line in b.lines())


def first_visit(b, server):
    ms = visit(b, server)
    lines = b.lines()
    assert any(l.startswith("first frame drawn") for l in lines), lines[-20:]
    step(f"first frame {ms:.0f} ms after the page started loading")


def held_upright(b, server):
    def last_pause():
        marks = [l for l in b.lines() if l in ("game paused", "game resumed")]
        return marks[-1] if marks else None

    b.turn(720, 1280)
    wait_until("the game to pause in portrait", lambda: last_pause() == "game paused", 10)
    shown = b.js("return getComputedStyle(document.getElementById('turn')).display;")
    assert shown == "flex", f"the picture asking to turn the device is not shown ({shown})"
    b.turn(1280, 720)
    wait_until("the game to play on in landscape", lambda: last_pause() == "game resumed", 10)
    step("held upright the game pauses behind the turn picture, and plays on when turned back")


def mute_and_reload(b, server):
    play(b, "wait 6\ntap privacybtn\nwait 1\ntap MusicBtn\nwait 0.5\ntap OkBtn\nwait 0.5\n")
    assert b.js("return !!document.fullscreenElement;"), "the first touch did not take full screen"
    b.screenshot(os.path.join(SHOTS, "menu.png"))
    prefs = b.read("/save/prefs.txt") or ""
    assert "muteMusic=1" in prefs, f"the music mute was not saved: {prefs!r}"
    b.wait_saved()
    visit(b, server)
    kept = b.read("/save/prefs.txt") or ""
    assert "muteMusic=1" in kept, f"a reload lost the saved mute: {kept!r}"
    step("a reload keeps the saved mute")


def with_settings(b, server, settings):
    """The page again, with a grown-up's settings file in its saved data (None: none)."""
    if settings is None:
        b.remove("/save/settings.json")
    else:
        b.write("/save/settings.json", json.dumps(settings))
    b.wait_saved()
    visit(b, server)


def watch_links(b):
    b.js("window.linksOut = []; var open = window.open;"
         "window.open = function (url, target) { window.linksOut.push([url, target]); return open.apply(window, arguments); };")


def links_out(b, server):
    # The store's host is a setting; a loopback one keeps the new tab off the internet.
    host = f"127.0.0.1:{server.port}"
    with_settings(b, server, {"parentalGate": False, "storeWebHost": host})
    watch_links(b)
    page, before = b.cmd("GET", "/window"), set(b.handles())
    # The new tab takes the screen, so the game pauses: what follows waits on the wall's time.
    play(b, "wait 6\ntap RateBtn\n")
    tabs = wait_until("a new tab for the link", lambda: set(b.handles()) - before, 10)
    assert len(tabs) == 1, f"more than one new tab: {tabs}"
    assert b.js("return window.linksOut;") == [[f"https://{host}/store/apps/details?id={APP_ID}", "_blank"]], \
        b.js("return window.linksOut;")
    b.cmd("POST", "/window", {"handle": tabs.pop()})
    b.cmd("DELETE", "/window")
    b.cmd("POST", "/window", {"handle": page})

    with_settings(b, server, {"storeWebHost": host})
    watch_links(b)
    play(b, "wait 6\ntap RateBtn\nwait 1\ntap GateClose\nwait 0.5\n")
    assert b.js("return window.linksOut;") == [], b.js("return window.linksOut;")
    assert count(b, "grown-ups' check for a link out") == 1 and count(b, "grown-ups' check closed") == 1, b.lines()[-20:]
    step("a link out opens in a new tab, at once without the grown-ups' check and not past it")


class PromoService:
    """The house ad's service as a broken host can be: its switch never answers, its link
    comes without the header that lets another origin read it, its picture comes as it
    should."""

    def __init__(self, picture):
        release = self.release = threading.Event()

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                path = self.path.split("?", 1)[0]
                if path.endswith("/getAdStatus"):
                    release.wait(60)
                    return
                body, kind, cors = (picture, "image/png", True) if path.endswith("/getAdImg") else \
                    (b"https://example.invalid/store/apps/details?id=other", "text/plain", False)
                self.send_response(200)
                self.send_header("Content-Type", kind)
                self.send_header("Content-Length", str(len(body)))
                if cors:
                    self.send_header("Access-Control-Allow-Origin", "*")
                self.end_headers()
                self.wfile.write(body)

            def log_message(self, *args):
                pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", free_port()), Handler)
        self.server.daemon_threads = True
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.url = f"http://127.0.0.1:{self.server.server_address[1]}"

    def stop(self):
        self.release.set()
        self.server.shutdown()
        self.server.server_close()


def bad_promo_service(b, server):
    with open(os.path.join(SITE, "icon-192.png"), "rb") as f:
        promo = PromoService(f.read())
    try:
        with_settings(b, server, {"crossPromotionBase": promo.url})
        loaded = lambda: any("Image is Loaded" in json.dumps(e) for e in b.trace() if e.get("event") == "analytics")
        wait_until("the house ad's picture", loaded, 10)
        wait_until("the link the browser may not read to fail", lambda: count(b, "no answer from the server") == 1, 10)
        # The switch's request is given up after the game's 15 s, while the menu plays on; a
        # tap on Play after that still takes the game on.
        play(b, "wait 18\ntap Play\nwait-scene 2Selection 10\n")
        assert count(b, "no answer from the server") == 2, "the switch that never answers was not given up"
    finally:
        promo.stop()
    with_settings(b, server, None)
    step("a house-ad service that hangs or refuses the page's origin leaves the game playing")


DENY_STORAGE = ("IDBFactory.prototype.open = function () {"
                " throw new DOMException('The user denied permission to access the database.', 'SecurityError'); };")


def storage_denied(b, server):
    script = b.cdp("Page.addScriptToEvaluateOnNewDocument", {"source": DENY_STORAGE})["identifier"]
    try:
        visit(b, server)
        assert count(b, "saved data from an earlier visit could not be read") == 1, b.lines()[-20:]
        assert "muteMusic=1" not in (b.read("/save/prefs.txt") or "")
        play(b, "wait 6\ntap privacybtn\nwait 1\ntap SoundsBtn\nwait 0.5\ntap OkBtn\nwait 0.5\n" +
             "wait 0.5\ntap Play\nwait-scene 2Selection 10\n")
        assert "muteSounds=1" in (b.read("/save/prefs.txt") or ""), "the game did not keep the mute in memory"
        assert count(b, "saved data stays in memory only") == 1, b.lines()[-20:]
    finally:
        b.cdp("Page.removeScriptToEvaluateOnNewDocument", {"identifier": script})
    visit(b, server)
    kept = b.read("/save/prefs.txt") or ""
    assert "muteMusic=1" in kept and "muteSounds=1" not in kept, f"the saved data changed: {kept!r}"
    step("refused storage: the game plays from memory, and what was saved before is kept")


def washing(b, server):
    visit(b, server)

    def before(name):
        if name == "NextBtn":
            b.screenshot(os.path.join(SHOTS, "washing.png"))

    play(b, road_text(last="3Washing"), on_tap=before)
    b.wait_scene("4DentRepairing", 15)
    step("touch: Play, car selection, the whole washing station and its Next")


def whole_road(b, server):
    visit(b, server)
    play(b, road_text())
    # The road ends at home after the second car's end panel.
    scenes = b.scene_loads()
    assert scenes.count("14Final") == 2 and scenes[-1] == "1Menu", scenes
    step(f"the whole road by touch, both cars to the end panel and home: {len(scenes)} scene loads")


def worker_waiting(b):
    return b.js_async("var done = arguments[arguments.length - 1];"
                      "navigator.serviceWorker.getRegistration().then(function (r) { done(!!(r && r.waiting)); });")


def update(b, server, site):
    """A new build on the server: the open page keeps the build it came with, whole, and
    the next visit once it is closed gets the new one, whole."""
    wait_until("the offline copy to control the page", lambda: b.js("return !!navigator.serviceWorker.controller;"), 20)
    with open(os.path.join(site, "sw.js")) as f:
        worker = f.read()
    old = re.search(r"const VERSION = '([0-9a-f]+)'", worker).group(1)
    new = old[::-1] if old[::-1] != old else old + "0"
    with open(os.path.join(site, "app.js"), "a") as f:
        f.write("\nwindow.carserviceBuild = 'new';\n")
    with open(os.path.join(site, "sw.js"), "w") as f:
        f.write(worker.replace(old, new))
    visit(b, server)
    wait_until("the new build to be fetched whole and waiting", lambda: worker_waiting(b), 30)
    assert b.js("return window.carserviceBuild || null;") is None, "a page of the old build got a file of the new one"

    def new_build():
        b.go("about:blank")
        visit(b, server)
        return b.js("return window.carserviceBuild || null;") == "new"

    wait_until("the new build to take over", new_build, 30, step=0.5)
    keys = b.js_async("var done = arguments[arguments.length - 1]; caches.keys().then(done);")
    assert keys == ["carservice-" + new], keys
    step("a new build replaces the offline copy whole, once no page of the old one is open")


def offline(b, server):
    wait_until("the offline copy to control the page", lambda: b.js("return !!navigator.serviceWorker.controller;"), 20)
    server.stop()
    visit(b, server)
    play(b, PLAY)
    step("with the server stopped the page loads from its offline copy and plays")


def audio_blocked(server):
    def state(b):
        return b.js("return Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : null;")

    b = Browser(autoplay=False)
    try:
        visit(b, server)
        assert state(b) == "suspended", state(b)
        play(b, PLAY)
        assert state(b) == "running", state(b)
    finally:
        b.close()
    step("with sound blocked the game plays silent until the first touch starts it")


def main():
    whole = "--whole-road" in sys.argv[1:]
    if not os.path.exists(os.path.join(SITE, "index.html")):
        sys.exit("web test: no build/web/site (run scripts/web.sh first)")
    # A copy of the site, so a new build can be put in its place.
    site = os.path.join(tempfile.mkdtemp(prefix="carservice-site-"), "site")
    shutil.copytree(SITE, site)
    server = Server(site)
    b = Browser()
    try:
        first_visit(b, server)
        held_upright(b, server)
        mute_and_reload(b, server)
        links_out(b, server)
        bad_promo_service(b, server)
        storage_denied(b, server)
        audio_blocked(server)
        # A muted game plays exactly as an audible one, so the road's rehearsal (without
        # saved data) still tells where everything is.
        washing(b, server)
        if whole:
            whole_road(b, server)
        update(b, server, site)
        offline(b, server)
    finally:
        b.close()
        server.stop()
        shutil.rmtree(os.path.dirname(site), ignore_errors=True)
    step("passed")


if __name__ == "__main__":
    main()
