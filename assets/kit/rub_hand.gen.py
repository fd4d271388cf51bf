"""The rubbing hand of the activities ("oilrub_hnad.png"): a child's open hand
seen from the back, fingers up, centred on the finger that drags it."""

from pnassets import art
from pnassets.art import ellipse, rrect_c
from pnassets.gen import Generator

gen = Generator()


@gen.picture("oilrub_hnad.png")
def rub_hand():
    d = art.Svg(200, 220, sw=9)
    cx, cy, s = 100, 118, 80
    shapes = [ellipse(cx, cy + s * 0.2, s * 0.62, s * 0.6)]
    fingers = [(-0.46, -0.42, -14, 0.5), (-0.16, -0.62, -4, 0.62), (0.16, -0.64, 4, 0.64), (0.44, -0.48, 13, 0.56)]
    for fx, fy, rot, ln in fingers:
        x, y = cx + fx * s, cy + fy * s
        shapes.append(rrect_c(x, y, s * 0.27, s * ln * 1.3, s * 0.135).rotated(rot, x, y))
    tx, ty = cx - s * 0.7, cy + s * 0.2
    shapes.append(rrect_c(tx, ty, s * 0.26, s * 0.7, s * 0.13).rotated(-50, tx, ty))
    d.union(shapes, "skin", depth=s * 0.08)
    for fx, fy, rot, ln in fingers:
        x, y = cx + fx * s, cy + (fy - ln * 0.5) * s
        d.fill(ellipse(x, y + s * 0.08, s * 0.08, s * 0.06), "white", opacity=0.7)
    d.fill(ellipse(cx + s * 0.1, cy + s * 0.3, s * 0.3, s * 0.18), "blush", opacity=0.35)
    return d.svg()


gen.run()
