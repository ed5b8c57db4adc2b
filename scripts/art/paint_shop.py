#!/usr/bin/env python3
"""Draws the paint shop's generated art into content/art/.

color_wheel.svg: the colour wheel, one segment per paint colour, clockwise from the top in
wheel order (segment i is colour i, centred i * 360 / n degrees clockwise from the top).
spray_<colour>.svg: the paint gun's spray of each colour, a cone opening to the left from
the nozzle at the right edge; spray_white.svg is also the gun's own mist.
Run it again after changing the paint colours (scripts/art/car_options.py holds the same list).
"""
import math
import pathlib

ART = pathlib.Path(__file__).resolve().parents[2] / "content" / "art"
# Wheel order, the order of "CarBodyColors": light stop, dark stop.
PAINTS = [("red", "#ff6a5e", "#e0303c"), ("orange", "#ffab4a", "#f06a00"), ("yellow", "#ffe15a", "#f5b800"),
          ("green", "#66d46e", "#2ea443"), ("blue", "#5aa8ff", "#2a6fe0"), ("white", "#ffffff", "#d5dbe8"),
          ("purple", "#c39bff", "#8052e0")]
INK = "#2b2340"


def svg(w, h, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
            f'{body}\n</svg>\n')


def point(cx, cy, r, clockwise_deg):
    a = math.radians(clockwise_deg)
    return cx + r * math.sin(a), cy - r * math.cos(a)


def wheel():
    cx = cy = 220
    r, n = 200, len(PAINTS)
    step = 360 / n
    parts = [f'<circle cx="{cx}" cy="{cy + 8}" r="{r + 12}" fill="#c9803a" stroke="{INK}" stroke-width="8"/>',
             f'<circle cx="{cx}" cy="{cy}" r="{r + 12}" fill="#ffb45a" stroke="{INK}" stroke-width="8"/>']
    defs = []
    for i, (name, light, dark) in enumerate(PAINTS):
        a0, a1 = (i - 0.5) * step, (i + 0.5) * step
        x0, y0 = point(cx, cy, r, a0)
        x1, y1 = point(cx, cy, r, a1)
        gx, gy = point(50, 50, 50, i * step)
        defs.append(f'<radialGradient id="g{i}" cx="50%" cy="50%" r="60%" fx="{gx:.0f}%" fy="{gy:.0f}%">'
                    f'<stop offset="0" stop-color="{light}"/><stop offset="1" stop-color="{dark}"/></radialGradient>')
        parts.append(f'<path d="M {cx} {cy} L {x0:.1f} {y0:.1f} A {r} {r} 0 0 1 {x1:.1f} {y1:.1f} Z" '
                     f'fill="url(#g{i})" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>')
        dx, dy = point(cx, cy, r * 0.68, i * step)
        parts.append(f'<circle cx="{dx:.1f}" cy="{dy:.1f}" r="22" fill="{light}" stroke="{INK}" stroke-width="5"/>')
        hx, hy = point(dx - 7, dy - 7, 0, 0)
        parts.append(f'<circle cx="{hx:.1f}" cy="{hy:.1f}" r="7" fill="#ffffff" opacity="0.8"/>')
    parts.append(f'<circle cx="{cx}" cy="{cy}" r="48" fill="#fff6d8" stroke="{INK}" stroke-width="7"/>')
    star = " ".join(f'{"M" if k == 0 else "L"} {x:.1f} {y:.1f}'
                    for k, (x, y) in enumerate(point(cx, cy, 30 if k % 2 == 0 else 13, k * 36) for k in range(10)))
    parts.append(f'<path d="{star} Z" fill="#ffd23a" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>')
    (ART / "color_wheel.svg").write_text(svg(440, 440, "<defs>" + "".join(defs) + "</defs>\n" + "\n".join(parts)))


def sprays():
    for name, light, dark in PAINTS:
        body = (f'<defs><linearGradient id="cone" x1="100%" y1="0%" x2="0%" y2="0%">'
                f'<stop offset="0" stop-color="{light}" stop-opacity="0.95"/>'
                f'<stop offset="1" stop-color="{light}" stop-opacity="0.35"/></linearGradient></defs>\n'
                f'<path d="M 196 54 Q 120 8 14 6 Q 2 60 14 114 Q 120 112 196 66 Z" fill="url(#cone)"/>\n')
        for k, (x, y, rr) in enumerate([(30, 26, 9), (18, 60, 11), (34, 94, 8), (70, 40, 7), (62, 80, 8),
                                        (104, 30, 6), (110, 88, 6), (140, 50, 5), (150, 72, 5), (88, 60, 9)]):
            body += f'<circle cx="{x}" cy="{y}" r="{rr}" fill="{dark if k % 3 else light}" stroke="{INK}" stroke-width="2.5"/>\n'
        (ART / f"spray_{name}.svg").write_text(svg(200, 120, body))


if __name__ == "__main__":
    wheel()
    sprays()
