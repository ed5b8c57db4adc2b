"""The built page in headless Chromium, driven through chromedriver's W3C protocol with
Python's standard library: the page's own server, a browser session, touch by W3C pointer
actions, and what the page shows of the game (its log lines, its trace, its saved files)."""
import base64
import json
import math
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.request

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SITE = os.path.join(ROOT, "build", "web", "site")
sys.path.insert(0, os.path.join(ROOT, "scripts"))
import play_by_mouse  # noqa: E402  (the road's parser and its headless rehearsal)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def wait_until(what, check, timeout, step=0.05):
    end = time.monotonic() + timeout
    while True:
        value = check()
        if value:
            return value
        if time.monotonic() > end:
            raise AssertionError(f"timed out after {timeout} s waiting for {what}")
        time.sleep(step)


class Server:
    """web/serve.py on a free loopback port; stop() takes the site off the network."""

    def __init__(self, site=SITE):
        self.port = free_port()
        self.proc = subprocess.Popen([sys.executable, os.path.join(ROOT, "web", "serve.py"), site, str(self.port)],
                                     stdout=subprocess.DEVNULL)
        wait_until("the page server", self.up, 10)

    def up(self):
        try:
            with socket.create_connection(("127.0.0.1", self.port), timeout=0.2):
                return True
        except OSError:
            return False

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            self.proc.wait()

    @property
    def url(self):
        return f"http://127.0.0.1:{self.port}/"


class Browser:
    """One headless Chromium session with a fresh profile, as a touch screen of the given
    size and pixel density."""

    def __init__(self, width=1280, height=720, density=1, autoplay=True):
        self.metrics = {"width": width, "height": height, "deviceScaleFactor": density, "mobile": True}
        self.profile = tempfile.mkdtemp(prefix="carservice-chromium-")
        self.port = free_port()
        self.driver = subprocess.Popen(["chromedriver", f"--port={self.port}"], stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
        wait_until("chromedriver", lambda: self._status_ok(), 15)
        args = ["--headless=new", f"--user-data-dir={self.profile}", "--no-first-run", "--no-default-browser-check",
                "--enable-unsafe-swiftshader", "--use-angle=swiftshader",
                "--autoplay-policy=" + ("no-user-gesture-required" if autoplay else "document-user-activation-required")]
        if os.geteuid() == 0:
            args.append("--no-sandbox")  # Chromium's sandbox cannot start as root
        caps = {"capabilities": {"alwaysMatch": {"browserName": "chrome", "goog:chromeOptions": {
            "binary": shutil.which("chromium") or "/usr/bin/chromium", "args": args,
            "mobileEmulation": {"deviceMetrics": {"width": width, "height": height, "pixelRatio": density, "touch": True}}}}}}
        self.session = self._call("POST", "/session", caps)["sessionId"]

    def _status_ok(self):
        try:
            return self._call("GET", "/status").get("ready")
        except OSError:
            return False

    def _call(self, method, path, body=None):
        data = json.dumps(body).encode() if body is not None else None
        req = urllib.request.Request(f"http://127.0.0.1:{self.port}{path}", data=data, method=method,
                                     headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(req, timeout=600) as r:
                return json.loads(r.read() or b"{}").get("value")
        except urllib.error.HTTPError as e:
            raise AssertionError(f"{method} {path}: {e.read().decode(errors='replace')[:500]}") from None

    def cmd(self, method, path, body=None):
        return self._call(method, f"/session/{self.session}{path}", body)

    def go(self, url):
        self.cmd("POST", "/url", {"url": url})

    def js(self, script, *args):
        return self.cmd("POST", "/execute/sync", {"script": script, "args": list(args)})

    def js_async(self, script, *args):
        return self.cmd("POST", "/execute/async", {"script": script, "args": list(args)})

    def cdp(self, command, params=None):
        """A command of Chromium's own DevTools protocol, through chromedriver."""
        return self.cmd("POST", "/goog/cdp/execute", {"cmd": command, "params": params or {}})

    def turn(self, width, height):
        """The screen's shape, as when a phone is turned."""
        self.cdp("Emulation.setDeviceMetricsOverride", {**self.metrics, "width": width, "height": height})

    def handles(self):
        return self.cmd("GET", "/window/handles")

    def screenshot(self, path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(base64.b64decode(self.cmd("GET", "/screenshot")))

    def touch(self, actions):
        """One sequence of W3C pointer actions by one finger."""
        self.cmd("POST", "/actions", {"actions": [
            {"type": "pointer", "id": "finger", "parameters": {"pointerType": "touch"}, "actions": actions}]})

    def close(self):
        try:
            self.cmd("DELETE", "")
        except (AssertionError, OSError):
            pass
        self.driver.terminate()
        self.driver.wait()
        shutil.rmtree(self.profile, ignore_errors=True)

    # What the page knows of the game.
    def lines(self):
        return self.js("return window.carservice ? window.carservice.lines : [];") or []

    def first_frame_ms(self):
        return self.js("return window.carservice && window.carservice.firstFrameMs;")

    def read(self, path):
        return self.js("return window.Module && Module.carserviceReadFile ? Module.carserviceReadFile(arguments[0]) : null;",
                       path)

    def write(self, path, text):
        """A file in the module's folders, as the game would write it (saved data under /save
        goes to the browser's storage)."""
        self.js("Module.FS.writeFile(arguments[0], arguments[1]);", path, text)

    def remove(self, path):
        self.js("try { Module.FS.unlink(arguments[0]); } catch (e) {}", path)

    def trace(self):
        text = self.read("/trace.jsonl") or ""
        out = []
        for line in text.splitlines():
            try:
                out.append(json.loads(line))
            except ValueError:
                pass
        return out

    def game_clock(self):
        return self.js("return window.Module && Module.carserviceGameClock || 0;")

    def wait_game(self, seconds):
        """Until `seconds` of game time have passed: a frame that took the browser long, or a
        new scene's art being made, holds the game's clock but not the wall's."""
        end = self.game_clock() + seconds
        wait_until(f"{seconds} s of game time", lambda: self.game_clock() >= end, seconds * 4 + 10, step=0.02)

    def wait_first_frame(self, timeout=60):
        return wait_until("the game's first frame", self.first_frame_ms, timeout)

    def scene_loads(self):
        return [e.get("name") for e in self.trace() if e.get("event") == "scene" and "request" not in e]

    def wait_scene(self, name, timeout, since=0):
        """Until scene `name` has loaded, as one of the loads after the first `since`; returns
        how many loads there are up to and including it."""
        def loaded():
            loads = self.scene_loads()
            return next((i + 1 for i in range(since, len(loads)) if loads[i] == name), None)
        return wait_until(f"scene {name}", loaded, timeout, step=0.1)

    def wait_saved(self, timeout=10):
        wait_until("saved data written to the browser's storage",
                   lambda: self.js("return !!(window.Module && Module.carserviceSaved && Module.carserviceSaved());"),
                   timeout)


class Finger:
    """Plays a road script by touch on the page's canvas, at the places the headless
    rehearsal found: its waits between strokes in game time; a stroke goes to the browser
    whole, in real time, so its pauses and moves are stretched by how far the game's clock
    fell behind the wall's in the last wait (a busy machine draws frames of more than the
    0.1 s the game steps at most)."""

    def __init__(self, browser):
        self.b = browser
        self.at = (0, 0)
        self.slow = 1.0
        self.loads = 0  # scene loads the script has waited for: a road passes each scene twice

    def wait(self, seconds):
        start = time.monotonic()
        self.b.wait_game(seconds)
        if seconds >= 0.5:
            self.slow = max(1.0, (time.monotonic() - start) / seconds)

    def point(self, world, view):
        rect = self.b.js("var r = document.getElementById('canvas').getBoundingClientRect();"
                         "return [r.left, r.top, r.width, r.height];")
        x0, y0, w, h = rect
        cx, cy, half, aspect = view
        scale = min(h / (2 * half), w / (2 * half * aspect))  # the view is letterboxed into the canvas
        return (round(x0 + w / 2 + (world[0] - cx) * scale), round(y0 + h / 2 - (world[1] - cy) * scale))

    @staticmethod
    def move(to, ms=0):
        return {"type": "pointerMove", "duration": int(ms), "x": int(to[0]), "y": int(to[1]), "origin": "viewport"}

    def glide(self, to, seconds):
        seconds *= self.slow
        steps = max(1, round(seconds / 0.016))
        x0, y0 = self.at
        acts = [self.move((x0 + (to[0] - x0) * k / steps, y0 + (to[1] - y0) * k / steps), seconds * 1000 / steps)
                for k in range(1, steps + 1)]
        self.at = to
        return acts

    def wiggle(self, seconds):
        # To and fro a little longer than the script asks, a new place every frame.
        x, y = self.at
        steps = max(1, round(seconds * 1.2 * self.slow / 0.016))
        return [self.move((x + 12 * math.sin(k * 0.016 * 2 * math.pi * 2), y), 16) for k in range(1, steps + 1)] + \
            [self.move((x, y), 16)]

    def play(self, commands, places, on_tap=None):
        # Chromedriver forgets a touch between two action requests, so a stroke from press
        # to release goes as one request, the script's waits inside it as pauses.
        stroke = None
        for (line, words), place in zip(commands, places):
            op = words[0]
            if op == "wait":
                if stroke is None:
                    self.wait(float(words[1]))
                else:
                    stroke.append({"type": "pause", "duration": int(float(words[1]) * 1000 * self.slow)})
            elif op == "wait-scene":
                timed = len(words) > 2 and words[-1].replace(".", "", 1).isdigit()
                name = " ".join(words[1:-1] if timed else words[1:])
                self.loads = self.b.wait_scene(name, (float(words[-1]) if timed else 30) + 10, self.loads)
            elif op in ("tap", "press", "move", "move-to"):
                if op == "tap" and on_tap:
                    on_tap(words[1])
                point, view = place
                if op in ("tap", "move-to") or (op == "press" and len(words) == 2):
                    if point is None:
                        raise AssertionError(f"line {line}: no active {words[1]} in the rehearsal")
                else:
                    point = (float(words[1]), float(words[2]))
                to = self.point(point, view)
                over = float(words[-1]) if (op == "move" and len(words) == 4) or (op == "move-to" and len(words) == 3) else 0
                if op in ("move", "move-to"):
                    moves = self.glide(to, over) if over > 0 else [self.move(to)]
                    if stroke is None:
                        self.b.touch(moves)
                    else:
                        stroke += moves
                    self.at = to
                elif op == "press":
                    self.at = to
                    stroke = [self.move(to), {"type": "pointerDown", "button": 0}, {"type": "pause", "duration": 50}]
                else:
                    self.at = to
                    self.b.touch([self.move(to), {"type": "pointerDown", "button": 0}, {"type": "pause", "duration": 60},
                                  {"type": "pointerUp", "button": 0}])
                    time.sleep(0.03)
            elif op == "wiggle":
                if stroke is None:
                    raise AssertionError(f"line {line}: wiggle without a finger down")
                stroke += self.wiggle(float(words[1]))
            elif op == "release":
                self.b.touch((stroke or []) + [{"type": "pointerUp", "button": 0}])
                stroke = None
                time.sleep(0.03)
        if stroke is not None:
            self.b.touch(stroke + [{"type": "pointerUp", "button": 0}])


def road_text(last=None):
    """The road joined from its pieces in the chain's order (the test build's road_script):
    the whole road, or its first lap up to the scene `last`."""
    tool = os.path.join(ROOT, "build", "default", "tests", "road_script")
    if not os.path.exists(tool):
        raise AssertionError(f"no {tool} (scripts/test.sh builds it)")
    return subprocess.run([tool] + (["--last", last] if last else []), cwd=ROOT, check=True, capture_output=True,
                          text=True).stdout


def road(text):
    """The commands of a road script and, from one headless rehearsal, where each named
    thing is when the finger goes to it."""
    commands = play_by_mouse.parse(text)
    if not os.path.exists(play_by_mouse.GAME):
        raise AssertionError(f"the rehearsal needs the desktop build: {play_by_mouse.GAME} (scripts/test.sh builds it)")
    return commands, play_by_mouse.rehearse(commands, [])
