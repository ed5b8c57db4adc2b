#!/usr/bin/env python3
"""Plays a headless input script in the real window, by mouse, through xdotool.

Run it under an X server, e.g.
    xvfb-run -s "-screen 0 1280x720x24" python3 scripts/play_by_mouse.py [SCRIPT] [--scene NAME] [--shots DIR]
SCRIPT defaults to the whole road (tests/e2e/road/, joined in the chain's order by road_script). With --shots
the screen is saved before every tap of a Next, replay or home button, and at `screenshot`.

First the script is played headless once, with a dump before every command that names an
object, so the driver knows where each object is when the finger goes to it. Then the
window build runs with a trace, and every command becomes what a hand with a mouse does:
mouse down, moves over the given time, small wiggles, mouse up, the Escape key. Waits are
wall-clock seconds; `wait-scene` watches the window's trace for the scene. `screenshot`
takes an X screenshot of the whole screen (ImageMagick's `import`). Not part of CI: a way
to check by hand that what plays headless plays in the window.
"""
import json
import math
import os
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GAME = os.path.join(ROOT, "build", "default", "carservice")
NAMED = {"tap", "press", "move-to"}
ENDS = {"NextBtn", "ReplayBtn", "HomeBtn"}  # with --shots, the screen is taken before each of these taps


def parse(text):
    """Commands as (line number, words), comments and blank lines left out."""
    out = []
    for n, line in enumerate(text.splitlines(), 1):
        line = line.split("#", 1)[0].strip()
        if line:
            out.append((n, line.split()))
    return out


def names_object(words):
    if words[0] not in NAMED:
        return False
    return not (words[0] == "press" and len(words) == 3)


def placed(words):
    """Commands that put the finger somewhere: the rehearsal notes where."""
    return words[0] in ("tap", "press", "move", "move-to")


def scene_camera(scene):
    try:
        with open(os.path.join(ROOT, "content", "scenes", scene + ".json")) as f:
            cam = json.load(f).get("camera", {})
    except (OSError, ValueError):
        cam = {}
    pos = cam.get("position", [0, 0])
    return float(pos[0]), float(pos[1]), float(cam.get("halfHeight", 3.2)), float(cam.get("aspect", 16 / 9))


def locate(dump, name):
    """World point of the first active object called `name` (or at that path), and the view."""
    found = None
    for o in dump["objects"]:
        path = o["path"]
        if (path == name or path.rsplit("/", 1)[-1] == name) and o["active"]:
            # Where the headless finger aims: the middle of its collider, else its place.
            box = o.get("collider", {})
            found = (box["x"], box["y"]) if box.get("enabled") and "x" in box else (o["x"], o["y"])
            break
    cx, cy, half, aspect = scene_camera(dump["scene"])
    for o in dump["objects"]:
        if o["path"].rsplit("/", 1)[-1] == "Camera":
            cx, cy = o["x"], o["y"]
    return found, (cx, cy, half, aspect)


def rehearse(commands, start):
    """Plays the script headless with a dump before each named command; returns, per such
    command, the object's world point and the view at that moment."""
    lines = []
    for _, words in commands:
        if words[0] in ("dump", "screenshot"):
            continue
        if placed(words):
            lines.append("dump")
        lines.append(" ".join(words))
    with tempfile.TemporaryDirectory() as tmp:
        script = os.path.join(tmp, "rehearsal.script")
        with open(script, "w") as f:
            f.write("\n".join(lines) + "\n")
        trace = os.path.join(tmp, "trace.jsonl")
        subprocess.run([GAME, "--headless", "--script", script, "--trace", trace, "--data-dir",
                        os.path.join(tmp, "data"), "--internet", "online", "--seed", "3", *start],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with open(trace) as f:
            dumps = [e for e in map(json.loads, f) if e["event"] == "dump"]
    places, i = [], 0
    for _, words in commands:
        if placed(words):
            dump = dumps[i]
            i += 1
            if names_object(words):
                places.append(locate(dump, words[1]))
            else:
                places.append((None, locate(dump, "")[1]))
        else:
            places.append(None)
    return places


class Hand:
    """The mouse over the game's window."""

    def __init__(self, window):
        self.window = window
        geo = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window], check=True,
                             capture_output=True, text=True).stdout
        g = dict(line.split("=", 1) for line in geo.split())
        self.x0, self.y0, self.w, self.h = int(g["X"]), int(g["Y"]), int(g["WIDTH"]), int(g["HEIGHT"])
        self.at = (self.x0 + self.w // 2, self.y0 + self.h // 2)

    def screen(self, point, view):
        cx, cy, half, aspect = view
        # The view is letterboxed into the window.
        scale = min(self.h / (2 * half), self.w / (2 * half * aspect))
        return (round(self.x0 + self.w / 2 + (point[0] - cx) * scale),
                round(self.y0 + self.h / 2 - (point[1] - cy) * scale))

    # One xdotool reading commands as they come, so moves keep up with the frames.
    _xdotool = None

    def xdo(self, *args):
        if not Hand._xdotool:
            Hand._xdotool = subprocess.Popen(["xdotool", "-"], stdin=subprocess.PIPE, text=True)
        Hand._xdotool.stdin.write(" ".join(map(str, args)) + "\n")
        Hand._xdotool.stdin.flush()

    def go(self, to):
        self.at = to
        self.xdo("mousemove", to[0], to[1])

    def glide(self, to, over):
        steps = max(1, round(over / 0.016))
        x0, y0 = self.at
        start = time.monotonic()
        for k in range(1, steps + 1):
            self.go((round(x0 + (to[0] - x0) * k / steps), round(y0 + (to[1] - y0) * k / steps)))
            time.sleep(max(0.0, start + over * k / steps - time.monotonic()))

    def wiggle(self, seconds):
        # A hand rubs to and fro, a little longer than the headless script to be sure it is
        # done; the stroke is smooth so that every frame finds the finger somewhere new.
        start = time.monotonic()
        end = start + seconds * 1.2
        x, y = self.at
        while (now := time.monotonic()) < end:
            self.xdo("mousemove", round(x + 12 * math.sin((now - start) * 2 * math.pi * 2)), y)
            time.sleep(0.005)
        self.go((x, y))


def take(shots, count, what):
    """An X screenshot of the whole screen into `shots`, numbered in order."""
    os.makedirs(shots, exist_ok=True)
    subprocess.run(["import", "-window", "root", os.path.join(shots, f"{count + 1:03d}-{what}.png")], check=True)
    return count + 1


def scene_loaded(trace, name, since):
    """True once the trace holds the load of scene `name` after line `since`."""
    try:
        with open(trace) as f:
            lines = f.readlines()
    except OSError:
        return False, since
    for n, line in enumerate(lines[since:], since):
        try:
            e = json.loads(line)
        except ValueError:
            continue
        if e.get("event") == "scene" and e.get("name") == name and "request" not in e:
            return True, n + 1
    return False, since


def main():
    args = sys.argv[1:]
    shots, start = None, []
    if "--shots" in args:
        i = args.index("--shots")
        shots = args[i + 1]
        del args[i:i + 2]
    if "--scene" in args:
        i = args.index("--scene")
        start = ["--scene", args[i + 1]]
        del args[i:i + 2]
    if args:
        with open(args[0]) as f:
            text = f.read()
    else:
        text = subprocess.run([os.path.join(ROOT, "build", "default", "tests", "road_script")], cwd=ROOT,
                              check=True, capture_output=True, text=True).stdout
    commands = parse(text)
    places = rehearse(commands, start)
    print(f"rehearsed {len(commands)} commands headless", flush=True)

    tmp = tempfile.mkdtemp(prefix="play_by_mouse_")
    trace = os.path.join(tmp, "trace.jsonl")
    game = subprocess.Popen([GAME, "--trace", trace, "--data-dir", os.path.join(tmp, "data"), "--internet", "online",
                             "--seed", "3", *start], stdout=subprocess.DEVNULL, stderr=open(os.path.join(tmp, "stderr"), "w"))
    window = None
    for _ in range(100):
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(game.pid)],
                               capture_output=True, text=True).stdout.split()
        if found:
            window = found[0]
            break
        time.sleep(0.1)
    if not window:
        sys.exit("the game's window did not appear")
    hand = Hand(window)
    print(f"window {window} at {hand.x0},{hand.y0} {hand.w}x{hand.h}; trace {trace}", flush=True)
    since, shot = 0, 0
    try:
        for (line, words), place in zip(commands, places):
            op = words[0]
            if game.poll() is not None:
                sys.exit(f"line {line}: the game has ended (exit {game.returncode})")
            if op == "wait":
                time.sleep(float(words[1]))
            elif op == "wait-scene":
                timed = len(words) > 2 and words[-1].replace(".", "", 1).isdigit()
                name = " ".join(words[1:-1] if timed else words[1:])
                timeout = float(words[-1]) if timed else 30
                end = time.monotonic() + timeout + 5
                while True:
                    ok, since = scene_loaded(trace, name, since)
                    if ok:
                        print(f"line {line}: {name}", flush=True)
                        break
                    if time.monotonic() > end:
                        sys.exit(f"line {line}: scene {name} not loaded")
                    time.sleep(0.02)
            elif op in ("tap", "press", "move", "move-to"):
                if op == "tap" and words[1] in ENDS and shots:
                    shot = take(shots, shot, words[1])  # each station done, and the end panel
                point, view = place
                if op in ("tap", "move-to") or (op == "press" and len(words) == 2):
                    if point is None:
                        sys.exit(f"line {line}: no active {words[1]} in the rehearsal")
                else:
                    point = (float(words[1]), float(words[2]))
                to = hand.screen(point, view)
                over = float(words[-1]) if (op == "move" and len(words) == 4) or (op == "move-to" and len(words) == 3) else 0
                if op in ("move", "move-to"):
                    hand.glide(to, over) if over > 0 else hand.go(to)
                else:
                    hand.go(to)
                    time.sleep(0.03)
                    hand.xdo("mousedown", 1)
                    time.sleep(0.05)
                    if op == "tap":
                        hand.xdo("mouseup", 1)
                        time.sleep(0.03)
            elif op == "wiggle":
                hand.wiggle(float(words[1]))
            elif op == "release":
                hand.xdo("mouseup", 1)
                time.sleep(0.03)
            elif op == "key":
                hand.xdo("key", "Escape")
            elif op == "screenshot" and shots:
                shot = take(shots, shot, "shot")
    finally:
        time.sleep(1)
        game.terminate()
        game.wait()
    print(f"played to the end; trace {trace}")


if __name__ == "__main__":
    main()
