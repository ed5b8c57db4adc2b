#!/usr/bin/env python3
"""Draws the corner home button and the ring that fills while it is held into content/art/.

btn_home_hold.svg (0.8 x 0.8): a quiet grey-blue disc with a white house, plainer than the
showcase's big green home button, for a corner of every scene.
home_ring_1.svg .. home_ring_12.svg (1.1 x 1.1): the ring round it, filled clockwise from
the top by N twelfths; the button shows them in turn over the second it is held.
"""
import math
import pathlib

ART = pathlib.Path(__file__).resolve().parents[2] / "content" / "art"
INK = "#2b2340"
STEPS = 12


def svg(w, h, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
            f'{body}\n</svg>\n')


BUTTON = (f'<circle cx="40" cy="42" r="35" fill="{INK}" opacity="0.25"/>'
          f'<circle cx="40" cy="39" r="35" fill="#8fa4c8" stroke="{INK}" stroke-width="5"/>'
          f'<path d="M 21 41 L 40 23 L 59 41 L 53 41 L 53 58 L 27 58 L 27 41 Z" fill="#ffffff" stroke="{INK}" '
          f'stroke-width="4" stroke-linejoin="round"/>'
          f'<rect x="36" y="46" width="8" height="12" rx="2" fill="#8fa4c8" stroke="{INK}" stroke-width="3"/>')


def ring(step):
    c, r = 55, 47
    track = f'<circle cx="{c}" cy="{c}" r="{r}" fill="none" stroke="#ffffff" stroke-width="10" opacity="0.55"/>'
    if step >= STEPS:
        arc = f'<circle cx="{c}" cy="{c}" r="{r}" fill="none" stroke="#ffd23a" stroke-width="10"/>'
    else:
        a = 2 * math.pi * step / STEPS
        x, y = c + r * math.sin(a), c - r * math.cos(a)
        large = 1 if step * 2 > STEPS else 0
        arc = (f'<path d="M {c} {c - r} A {r} {r} 0 {large} 1 {x:.2f} {y:.2f}" fill="none" stroke="#ffd23a" '
               f'stroke-width="10" stroke-linecap="round"/>')
    edge = (f'<circle cx="{c}" cy="{c}" r="{r + 6}" fill="none" stroke="{INK}" stroke-width="2.5" opacity="0.6"/>'
            f'<circle cx="{c}" cy="{c}" r="{r - 6}" fill="none" stroke="{INK}" stroke-width="2.5" opacity="0.6"/>')
    return track + arc + edge


if __name__ == "__main__":
    (ART / "btn_home_hold.svg").write_text(svg(80, 80, BUTTON))
    for step in range(1, STEPS + 1):
        (ART / f"home_ring_{step}.svg").write_text(svg(110, 110, ring(step)))
