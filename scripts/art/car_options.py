#!/usr/bin/env python3
"""Draws the art of the car's option groups into content/art/.

paint_<car>_<colour>.svg: the car recoloured, laid exactly over the car as a colour overlay.
front_light_N, back_light_N, top_light_N, sticker_N, bumper_N, bumper_icon_N: the accessory variants
(bumper_icon_N is the bumper choice button's picture).
Run it again after redrawing a car; the accessories can be redrawn by hand instead.
"""
import pathlib
import re

ART = pathlib.Path(__file__).resolve().parents[2] / "content" / "art"
CARS = ["red", "blue", "yellow", "green", "pink", "orange"]
# Paint colours in wheel order: light stop, dark stop.
PAINTS = [("red", "#ff6a5e", "#e0303c"), ("orange", "#ffab4a", "#f06a00"), ("yellow", "#ffe15a", "#f5b800"),
          ("green", "#66d46e", "#2ea443"), ("blue", "#5aa8ff", "#2a6fe0"),
          ("white", "#ffffff", "#d5dbe8"), ("purple", "#c39bff", "#8052e0")]
INK = "#2b2340"


def svg(w, h, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
            f'{body}\n</svg>\n')


def paint_overlays():
    for car in CARS:
        src = (ART / f"car_{car}.svg").read_text()
        grad = re.search(r'<linearGradient id="paint".*?</linearGradient>', src, re.S).group(0)
        for name, light, dark in PAINTS:
            stops = re.findall(r'stop-color="[^"]+"', grad)
            new = grad.replace(stops[0], f'stop-color="{light}"', 1)
            new = new[::-1].replace(stops[1][::-1], f'stop-color="{dark}"'[::-1], 1)[::-1]
            (ART / f"paint_{car}_{name}.svg").write_text(src.replace(grad, new))


# A lamp is a housing that covers the car's own lamp, a coloured lens in it, and a soft glow
# round it: it only shows once chosen, so the glow is what "switched on" looks like.
def glow(cx, cy, rx, ry, colour):
    return (f'<defs><radialGradient id="g" cx="50%" cy="50%" r="50%"><stop offset="0" stop-color="{colour}" '
            f'stop-opacity="1"/><stop offset="0.6" stop-color="{colour}" stop-opacity="0.7"/>'
            f'<stop offset="1" stop-color="{colour}" stop-opacity="0"/></radialGradient></defs>'
            f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="url(#g)"/>')


FRONT_HOUSING = '<circle cx="35" cy="35" r="21" fill="#e4e9f2" stroke="{ink}" stroke-width="4"/>'
FRONT = [  # 0.7 x 0.7: headlights
    glow(35, 35, 35, 35, "#fff39a") + FRONT_HOUSING +
    '<circle cx="35" cy="35" r="15" fill="#fff6a8" stroke="{ink}" stroke-width="3"/><circle cx="30" cy="29" r="5" fill="#ffffff"/>',
    glow(35, 35, 35, 35, "#d8f6ff") +
    '<rect x="12" y="13" width="46" height="44" rx="11" fill="#e8fbff" stroke="{ink}" stroke-width="4"/>'
    '<rect x="19" y="20" width="32" height="30" rx="7" fill="#bfefff" stroke="{ink}" stroke-width="3"/>'
    '<rect x="23" y="24" width="11" height="8" rx="3" fill="#ffffff"/>',
    glow(35, 35, 35, 35, "#9fe0ff") + FRONT_HOUSING +
    '<path d="M 35 18 L 39.5 28.5 L 51 29.5 L 42.5 37 L 45 48 L 35 42 L 25 48 L 27.5 37 L 19 29.5 L 30.5 28.5 Z" '
    'fill="#8fd8ff" stroke="{ink}" stroke-width="3" stroke-linejoin="round"/>',
    glow(35, 35, 35, 35, "#ffb3da") + FRONT_HOUSING +
    '<path d="M 35 49 L 22 36 Q 18 30 22 25 Q 28 19 35 27 Q 42 19 48 25 Q 52 30 48 36 Z" '
    'fill="#ff9ccb" stroke="{ink}" stroke-width="3" stroke-linejoin="round"/>',
]
BACK_HOUSING = '<rect x="9" y="8" width="32" height="44" rx="10" fill="#4a4658" stroke="{ink}" stroke-width="4"/>'
BACK = [  # 0.5 x 0.6: tail lights
    glow(25, 30, 25, 30, "#ff6a5a") + BACK_HOUSING +
    '<circle cx="25" cy="30" r="11" fill="#ff4a4a" stroke="{ink}" stroke-width="3"/><circle cx="22" cy="26" r="4" fill="#ffc0c0"/>',
    glow(25, 30, 25, 30, "#ff5a5a") + BACK_HOUSING +
    '<rect x="15" y="13" width="20" height="34" rx="7" fill="#ff3b3b" stroke="{ink}" stroke-width="3"/>'
    '<rect x="19" y="17" width="6" height="12" rx="3" fill="#ffb0b0"/>',
    glow(25, 30, 25, 30, "#ffb04a") + BACK_HOUSING +
    '<path d="M 14 42 L 25 16 L 36 42 Z" fill="#ff9a2a" stroke="{ink}" stroke-width="3" stroke-linejoin="round"/>',
    glow(25, 30, 25, 30, "#c79bff") + BACK_HOUSING +
    '<circle cx="25" cy="30" r="11" fill="#b06cff" stroke="{ink}" stroke-width="3"/><circle cx="25" cy="30" r="4" fill="#f0e0ff"/>',
]
TOP = [  # 0.8 x 0.5: roof lights
    '<rect x="6" y="34" width="68" height="12" rx="5" fill="#9aa3b8" stroke="{ink}" stroke-width="4"/>'
    '<path d="M 12 34 Q 12 8 40 8 L 40 34 Z" fill="#ff4a4a" stroke="{ink}" stroke-width="4"/>'
    '<path d="M 40 8 Q 68 8 68 34 L 40 34 Z" fill="#4a8bff" stroke="{ink}" stroke-width="4"/>',
    '<rect x="10" y="12" width="60" height="30" rx="8" fill="#ffd23a" stroke="{ink}" stroke-width="4"/>'
    '<rect x="16" y="22" width="48" height="10" fill="{ink}"/>'
    '<rect x="16" y="22" width="8" height="5" fill="#ffffff"/><rect x="32" y="22" width="8" height="5" fill="#ffffff"/>'
    '<rect x="48" y="22" width="8" height="5" fill="#ffffff"/><rect x="24" y="27" width="8" height="5" fill="#ffffff"/>'
    '<rect x="40" y="27" width="8" height="5" fill="#ffffff"/><rect x="56" y="27" width="8" height="5" fill="#ffffff"/>',
    '<rect x="24" y="36" width="32" height="10" rx="4" fill="#9aa3b8" stroke="{ink}" stroke-width="4"/>'
    '<path d="M 28 36 Q 28 6 40 6 Q 52 6 52 36 Z" fill="#5ee06a" stroke="{ink}" stroke-width="4"/>'
    '<path d="M 34 30 Q 34 14 40 12" fill="none" stroke="#ffffff" stroke-width="4" stroke-linecap="round"/>',
    '<rect x="30" y="38" width="20" height="8" rx="3" fill="#9aa3b8" stroke="{ink}" stroke-width="4"/>'
    '<path d="M 40 3 L 46 16 L 60 17 L 49 26 L 53 39 L 40 32 L 27 39 L 31 26 L 20 17 L 34 16 Z" '
    'fill="#ffe14a" stroke="{ink}" stroke-width="4" stroke-linejoin="round"/>',
]
STICKERS = [  # 1.2 x 0.8: body stickers
    '<path d="M 60 6 L 71 30 L 97 32 L 77 49 L 84 74 L 60 60 L 36 74 L 43 49 L 23 32 L 49 30 Z" '
    'fill="#ffe14a" stroke="{ink}" stroke-width="5" stroke-linejoin="round"/>',
    '<path d="M 10 58 Q 30 66 60 58 Q 90 50 112 20 Q 96 36 80 34 Q 92 22 88 8 Q 72 30 52 30 Q 60 18 54 8 '
    'Q 40 34 12 40 Q 22 46 10 58 Z" fill="#ff7a2a" stroke="{ink}" stroke-width="5" stroke-linejoin="round"/>',
    '<path d="M 70 4 L 38 42 L 58 42 L 46 76 L 84 32 L 62 32 Z" fill="#ffd23a" stroke="{ink}" stroke-width="5" '
    'stroke-linejoin="round"/>',
    '<path d="M 60 74 L 28 44 Q 18 32 26 20 Q 40 6 60 24 Q 80 6 94 20 Q 102 32 92 44 Z" fill="#ff5a8a" '
    'stroke="{ink}" stroke-width="5" stroke-linejoin="round"/>',
    '<circle cx="60" cy="22" r="14" fill="#ff9ccb" stroke="{ink}" stroke-width="4"/>'
    '<circle cx="60" cy="58" r="14" fill="#ff9ccb" stroke="{ink}" stroke-width="4"/>'
    '<circle cx="42" cy="40" r="14" fill="#ff9ccb" stroke="{ink}" stroke-width="4"/>'
    '<circle cx="78" cy="40" r="14" fill="#ff9ccb" stroke="{ink}" stroke-width="4"/>'
    '<circle cx="60" cy="40" r="11" fill="#ffe14a" stroke="{ink}" stroke-width="4"/>',
    '<rect x="6" y="18" width="108" height="12" rx="6" fill="#ffffff" stroke="{ink}" stroke-width="4"/>'
    '<rect x="6" y="36" width="108" height="12" rx="6" fill="#4a8bff" stroke="{ink}" stroke-width="4"/>'
    '<rect x="6" y="54" width="108" height="12" rx="6" fill="#ff4a4a" stroke="{ink}" stroke-width="4"/>',
]
BUMPERS = [  # 5.8 x 0.5: a rear and a front bumper, each 0.4 wide, at the ends of the car
    ('#e4e9f2', '#9aa3b8'), ('#ff5a5a', '#c02a3a'), ('#4a4658', '#2b2340'), ('#ffd86a', '#d49a10'),
]


def bumper_gradient(light, dark):
    return (f'<defs><linearGradient id="b" x1="0%" y1="0%" x2="0%" y2="100%"><stop offset="0" stop-color="{light}"/>'
            f'<stop offset="1" stop-color="{dark}"/></linearGradient></defs>')


def bumper_end(x, y, w, h):
    return (f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{h * 0.4:g}" fill="url(#b)" stroke="{INK}" '
            f'stroke-width="5"/><rect x="{x + w * 0.18:g}" y="{y + h * 0.18:g}" width="{w * 0.5:g}" '
            f'height="{h * 0.2:g}" rx="3" fill="#ffffff" opacity="0.6"/>')


def bumper(light, dark):
    return bumper_gradient(light, dark) + ''.join(bumper_end(x, 8, 40, 34) for x in (2, 538))


# 0.9 x 0.6: the choice button's picture, a car's silhouette with the bumpers on its ends.
CAR_SILHOUETTE = (
    '<path d="M 18 40 L 18 28 Q 18 23 25 22 L 31 13 Q 34 9 40 9 L 54 9 Q 59 9 62 13 L 68 21 Q 74 22 74 28 L 74 40 Z" '
    'fill="#dfe3ee" stroke="#8a86a0" stroke-width="3" stroke-linejoin="round"/>'
    '<circle cx="31" cy="42" r="7" fill="#8a86a0"/><circle cx="61" cy="42" r="7" fill="#8a86a0"/>')


def bumper_icon(light, dark):
    return (bumper_gradient(light, dark) + CAR_SILHOUETTE +
            ''.join(f'<rect x="{x}" y="27" width="22" height="16" rx="6" fill="url(#b)" stroke="{INK}" stroke-width="3"/>'
                    for x in (3, 65)))


def accessories():
    sets = [("front_light", FRONT, 70, 70), ("back_light", BACK, 50, 60), ("top_light", TOP, 80, 50),
            ("sticker", STICKERS, 120, 80)]
    for prefix, shapes, w, h in sets:
        for i, body in enumerate(shapes):
            (ART / f"{prefix}_{i}.svg").write_text(svg(w, h, body.replace("{ink}", INK)))
    for i, (light, dark) in enumerate(BUMPERS):
        (ART / f"bumper_{i}.svg").write_text(svg(580, 50, bumper(light, dark)))
        (ART / f"bumper_icon_{i}.svg").write_text(svg(90, 60, bumper_icon(light, dark)))


if __name__ == "__main__":
    paint_overlays()
    accessories()
