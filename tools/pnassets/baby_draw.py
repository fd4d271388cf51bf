"""Drawing support for the baby's parts.

Every part is drawn in skeleton units with y up (the skeleton's own space in the setup pose),
so parts that must meet (a sleeve and its shoulder, a sock and its foot) share numbers. A part
knows its box in that space, the bone it hangs on and how to draw itself; the picture is
rendered at RENDER_SCALE pixels per unit.
"""

import math

from . import art

RENDER_SCALE = 0.7  # pixels per skeleton unit
SW = 9.0  # outline width in units (about 6 design points at the common 0.6 scale)


def wy(y):
    """Skeleton y (up) to drawing y (down)."""
    return -y


def C(x, y, r):
    return art.circle(x, wy(y), r)


def E(x, y, rx, ry):
    return art.ellipse(x, wy(y), rx, ry)


def R(x0, y0, x1, y1, r=0):
    """Rounded rectangle between two corners (skeleton units)."""
    lo, hi = min(y0, y1), max(y0, y1)
    return art.rrect(min(x0, x1), wy(hi), abs(x1 - x0), hi - lo, r)


def S(points, closed=True, k=0.5):
    """Smooth path through skeleton-space points."""
    return art.smooth([(x, wy(y)) for x, y in points], closed=closed, k=k)


def P(points):
    return art.polygon([(x, wy(y)) for x, y in points])


def mirror(points):
    """A right half (x >= 0, listed top to bottom) completed by its mirror image."""
    right = list(points)
    left = [(-x, y) for x, y in reversed(right) if x != 0]
    return right + left


def D(*cmds):
    """A path from commands in skeleton space: ("M", x, y), ("L", x, y), ("Q", x1, y1, x, y),
    ("C", x1, y1, x2, y2, x, y), ("Z",)."""
    out, xs, ys = [], [], []
    for c in cmds:
        op, nums = c[0], c[1:]
        conv = []
        for i in range(0, len(nums), 2):
            x, y = nums[i], wy(nums[i + 1])
            conv += [art.fmt(float(x)), art.fmt(float(y))]
            xs.append(x)
            ys.append(y)
        out.append(op + " ".join(conv))
    box = (min(xs), -max(ys), max(xs) - min(xs), max(ys) - min(ys)) if xs else (0, 0, 0, 0)
    return art.path(" ".join(out), box)


def star(x, y, r, inner=0.5, rot=-90):
    return art.star(x, wy(y), r, inner=inner, rot=rot)


def heart(x, y, s):
    return art.heart(x, wy(y), s)


def rotated(shape, deg, x, y):
    """Turns a shape by deg counter-clockwise (skeleton sense) around (x, y)."""
    return shape.rotated(-deg, x, wy(y))


class Part:
    """One picture of the atlas.

    box: (x0, y0, x1, y1) in skeleton units; bone: the bone it is attached to; draw(doc) paints
    it in skeleton coordinates (use the helpers above)."""

    def __init__(self, name, box, draw, bone=None):
        self.name, self.box, self.draw, self.bone = name, box, draw, bone

    @property
    def size(self):
        x0, y0, x1, y1 = self.box
        return x1 - x0, y1 - y0

    @property
    def centre(self):
        x0, y0, x1, y1 = self.box
        return (x0 + x1) / 2, (y0 + y1) / 2

    def pixel_size(self):
        w, h = self.size
        return int(round(w * RENDER_SCALE)), int(round(h * RENDER_SCALE))

    def svg(self):
        x0, y0, x1, y1 = self.box
        pw, ph = self.pixel_size()
        doc = art.Svg(pw, ph, sw=SW)
        sx, sy = pw / (x1 - x0), ph / (y1 - y0)
        with doc.group(transform="scale(%s %s) translate(%s %s)" % (art.fmt(sx), art.fmt(sy), art.fmt(-x0),
                                                                      art.fmt(y1))):
            self.draw(doc)
        return doc.svg()


def capsule_points(a, b, r, n=10):
    """Outline of a rounded limb from point a to point b with radius r (skeleton space)."""
    ax, ay = a
    bx, by = b
    ang = math.atan2(by - ay, bx - ax)
    pts = []
    for i in range(n + 1):
        t = ang + math.pi / 2 + math.pi * i / n
        pts.append((ax + r * math.cos(t), ay + r * math.sin(t)))
    for i in range(n + 1):
        t = ang - math.pi / 2 + math.pi * i / n
        pts.append((bx + r * math.cos(t), by + r * math.sin(t)))
    return pts


def capsule(a, b, r):
    ax, ay = a
    bx, by = b
    ang = math.degrees(math.atan2(by - ay, bx - ax))
    length = math.hypot(bx - ax, by - ay)
    cx, cy = (ax + bx) / 2, (ay + by) / 2
    shape = art.rrect(cx - length / 2 - r, wy(cy) - r, length + 2 * r, 2 * r, r)
    return shape.rotated(-ang, cx, wy(cy))
