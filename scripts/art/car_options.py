#!/usr/bin/env python3
"""Draws the art of the car's option groups into content/art/.

paint_<car>_<colour>.svg: the car recoloured, laid exactly over the car as a colour overlay.
front_light_N, back_light_N, top_light_N, sticker_N, bumper_N: the accessory variants.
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


FRONT = [  # 0.5 x 0.5: headlights
    '<circle cx="25" cy="25" r="19" fill="#fff6a8" stroke="{ink}" stroke-width="4"/>'
    '<circle cx="20" cy="19" r="6" fill="#ffffff"/>',
    '<rect x="6" y="9" width="38" height="32" rx="8" fill="#e8fbff" stroke="{ink}" stroke-width="4"/>'
    '<rect x="12" y="14" width="12" height="8" rx="3" fill="#ffffff"/>',
    '<path d="M 25 4 L 31 18 L 46 19 L 34 29 L 38 44 L 25 36 L 12 44 L 16 29 L 4 19 L 19 18 Z" '
    'fill="#8fd8ff" stroke="{ink}" stroke-width="4" stroke-linejoin="round"/>',
    '<path d="M 25 44 L 7 26 Q 2 18 8 11 Q 16 4 25 14 Q 34 4 42 11 Q 48 18 43 26 Z" '
    'fill="#ff9ccb" stroke="{ink}" stroke-width="4" stroke-linejoin="round"/>',
]
BACK = [  # 0.4 x 0.5: tail lights
    '<circle cx="20" cy="25" r="15" fill="#ff4a4a" stroke="{ink}" stroke-width="4"/>'
    '<circle cx="16" cy="20" r="5" fill="#ffc0c0"/>',
    '<rect x="8" y="5" width="24" height="40" rx="8" fill="#ff3b3b" stroke="{ink}" stroke-width="4"/>'
    '<rect x="13" y="10" width="8" height="14" rx="3" fill="#ffb0b0"/>',
    '<path d="M 6 42 L 20 6 L 34 42 Z" fill="#ff9a2a" stroke="{ink}" stroke-width="4" stroke-linejoin="round"/>',
    '<circle cx="20" cy="25" r="15" fill="#b06cff" stroke="{ink}" stroke-width="4"/>'
    '<circle cx="20" cy="25" r="6" fill="#f0e0ff"/>',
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
BUMPERS = [  # 5.8 x 0.5: a rear and a front bumper at the ends of the car
    ('#e4e9f2', '#9aa3b8'), ('#ff5a5a', '#c02a3a'), ('#4a4658', '#2b2340'), ('#ffd86a', '#d49a10'),
]


def bumper(light, dark):
    ends = ''.join(f'<rect x="{x}" y="8" width="110" height="34" rx="14" fill="url(#b)" stroke="{INK}" '
                   f'stroke-width="5"/><rect x="{x + 16}" y="14" width="60" height="7" rx="3" fill="#ffffff" '
                   f'opacity="0.6"/>' for x in (4, 466))
    grad = (f'<defs><linearGradient id="b" x1="0%" y1="0%" x2="0%" y2="100%"><stop offset="0" stop-color="{light}"/>'
            f'<stop offset="1" stop-color="{dark}"/></linearGradient></defs>')
    return grad + ends


def accessories():
    sets = [("front_light", FRONT, 50, 50), ("back_light", BACK, 40, 50), ("top_light", TOP, 80, 50),
            ("sticker", STICKERS, 120, 80)]
    for prefix, shapes, w, h in sets:
        for i, body in enumerate(shapes):
            (ART / f"{prefix}_{i}.svg").write_text(svg(w, h, body.replace("{ink}", INK)))
    for i, (light, dark) in enumerate(BUMPERS):
        (ART / f"bumper_{i}.svg").write_text(svg(580, 50, bumper(light, dark)))


if __name__ == "__main__":
    paint_overlays()
    accessories()
