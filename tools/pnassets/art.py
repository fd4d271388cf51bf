"""Drawing helpers for the game's one style: soft rounded shapes, a thick
dark-brown outline, a pastel fill with one shadow (lower right) and one
highlight (upper left) per shape.

Coordinates are SVG pixels (y down). Colours are palette names ("pink",
"pink.light") or literal "#rrggbb". Shapes are small records that can be drawn
several times (fill, shadow copy, clip, outline).
"""

import math
import re

from .palette import shared as _palette


def col(c):
    return _palette()[c] if c else "none"


def fmt(v):
    if isinstance(v, float):
        s = ("%.2f" % v).rstrip("0").rstrip(".")
        return "0" if s == "-0" else s
    return str(v)


def attrs(d):
    out = []
    for k, v in d.items():
        if v is None:
            continue
        out.append('%s="%s"' % (k.replace("_", "-"), fmt(v)))
    return " ".join(out)


class Shape:
    """An SVG element without paint, with its bounding box (x, y, w, h)."""

    def __init__(self, tag, a, box, transform=None):
        self.tag, self.a, self.box, self.transform = tag, dict(a), box, transform

    def el(self, **paint):
        a = dict(self.a)
        if self.transform:
            a["transform"] = self.transform
        a.update(paint)
        return "<%s %s/>" % (self.tag, attrs(a))

    def moved(self, dx, dy):
        t = "translate(%s %s)" % (fmt(dx), fmt(dy))
        tr = t + (" " + self.transform if self.transform else "")
        return Shape(self.tag, self.a, self.box, tr)

    def rotated(self, deg, cx=None, cy=None):
        x, y, w, h = self.box
        cx = x + w / 2 if cx is None else cx
        cy = y + h / 2 if cy is None else cy
        t = "rotate(%s %s %s)" % (fmt(deg), fmt(cx), fmt(cy))
        tr = t + (" " + self.transform if self.transform else "")
        return Shape(self.tag, self.a, self.box, tr)


def circle(cx, cy, r):
    return Shape("circle", {"cx": cx, "cy": cy, "r": r}, (cx - r, cy - r, 2 * r, 2 * r))


def ellipse(cx, cy, rx, ry):
    return Shape("ellipse", {"cx": cx, "cy": cy, "rx": rx, "ry": ry}, (cx - rx, cy - ry, 2 * rx, 2 * ry))


def rrect(x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    return Shape("rect", {"x": x, "y": y, "width": w, "height": h, "rx": r, "ry": r}, (x, y, w, h))


def rrect_c(cx, cy, w, h, r):
    return rrect(cx - w / 2, cy - h / 2, w, h, r)


def rrect_d(shape):
    """A rounded rect (from rrect) as path data: two of them make a frame with fill-rule evenodd."""
    a = shape.a
    x, y, w, h, r = a["x"], a["y"], a["width"], a["height"], a["rx"]
    f = fmt
    return ("M%s %s H%s A%s %s 0 0 1 %s %s V%s A%s %s 0 0 1 %s %s H%s A%s %s 0 0 1 %s %s V%s A%s %s 0 0 1 %s %s Z"
            % (f(x + r), f(y), f(x + w - r), f(r), f(r), f(x + w), f(y + r), f(y + h - r), f(r), f(r),
               f(x + w - r), f(y + h), f(x + r), f(r), f(r), f(x), f(y + h - r), f(y + r), f(r), f(r), f(x + r),
               f(y)))


_NUM = re.compile(r"-?\d+(?:\.\d+)?")


def path(d, box=None):
    """A path; its box is estimated from the coordinate pairs unless given
    (give it when the path uses arcs or relative commands)."""
    if box is None:
        nums = [float(n) for n in _NUM.findall(d)]
        xs, ys = nums[0::2], nums[1::2]
        box = (min(xs), min(ys), max(xs) - min(xs), max(ys) - min(ys))
    return Shape("path", {"d": d}, box)


def smooth(points, closed=True, k=0.5):
    """A path through the points with rounded corners (Catmull-Rom curves)."""
    n = len(points)
    pts = list(points)
    d = "M%s %s" % (fmt(float(pts[0][0])), fmt(float(pts[0][1])))
    segs = n if closed else n - 1
    for i in range(segs):
        p0 = pts[(i - 1) % n] if (closed or i > 0) else pts[0]
        p1 = pts[i]
        p2 = pts[(i + 1) % n]
        p3 = pts[(i + 2) % n] if (closed or i + 2 < n) else pts[-1]
        c1 = (p1[0] + (p2[0] - p0[0]) * k / 3, p1[1] + (p2[1] - p0[1]) * k / 3)
        c2 = (p2[0] - (p3[0] - p1[0]) * k / 3, p2[1] - (p3[1] - p1[1]) * k / 3)
        d += " C%s %s %s %s %s %s" % tuple(fmt(float(v)) for v in (*c1, *c2, *p2))
    if closed:
        d += " Z"
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    return path(d, (min(xs), min(ys), max(xs) - min(xs), max(ys) - min(ys)))


def polygon(points):
    d = "M" + " L".join("%s %s" % (fmt(float(x)), fmt(float(y))) for x, y in points) + " Z"
    return path(d)


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def star(cx, cy, r, inner=0.5, n=5, rot=-90, round_k=0.18):
    """A chubby star with rounded tips."""
    pts = star_points(cx, cy, r, r * inner, n, rot)
    # Round the tips by cutting each tip into two close points.
    out = []
    for i, p in enumerate(pts):
        if i % 2 == 0:
            prev, nxt = pts[i - 1], pts[(i + 1) % len(pts)]
            out.append((p[0] + (prev[0] - p[0]) * round_k, p[1] + (prev[1] - p[1]) * round_k))
            out.append((p[0] + (nxt[0] - p[0]) * round_k, p[1] + (nxt[1] - p[1]) * round_k))
        else:
            out.append(p)
    return smooth(out, k=0.35)


def heart(cx, cy, s):
    """A heart of width about 2s centred on (cx, cy)."""
    d = (
        "M{0} {1} C{2} {3} {4} {5} {4} {6} C{4} {7} {8} {9} {0} {10} "
        "C{11} {9} {12} {7} {12} {6} C{12} {5} {13} {3} {0} {1} Z"
    ).format(
        fmt(cx), fmt(cy + s * 0.95),
        fmt(cx - s * 0.55), fmt(cy + s * 0.6),
        fmt(cx - s), fmt(cy + s * 0.15), fmt(cy - s * 0.2),
        fmt(cy - s * 0.75), fmt(cx - s * 0.35), fmt(cy - s * 0.95), fmt(cy - s * 0.45),
        fmt(cx + s * 0.35), fmt(cx + s), fmt(cx + s * 0.55),
    )
    return path(d, (cx - s, cy - s * 0.95, 2 * s, 1.9 * s))


def cloud_parts(cx, cy, w, h):
    """The circles and base of a puffy cloud of about w x h (draw with union)."""
    return [
        rrect_c(cx, cy + h * 0.22, w * 0.92, h * 0.5, h * 0.25),
        circle(cx - w * 0.26, cy + h * 0.08, h * 0.3),
        circle(cx - w * 0.04, cy - h * 0.1, h * 0.4),
        circle(cx + w * 0.22, cy + h * 0.0, h * 0.32),
    ]


class Svg:
    """One drawing: width x height pixels; sw is the outline width."""

    def __init__(self, w, h, sw=8):
        self.w, self.h, self.sw = w, h, sw
        self.defs = []
        self.body = []
        self._n = 0

    def uid(self, prefix="d"):
        self._n += 1
        return "%s%d" % (prefix, self._n)

    def add(self, s):
        self.body.append(s)
        return self

    def group(self, transform=None, opacity=None):
        return _Group(self, transform, opacity)

    def lin(self, stops, x1=0, y1=0, x2=0, y2=1):
        """A linear gradient (stops: list of (offset, colour[, opacity]))."""
        gid = self.uid("g")
        s = "".join(
            '<stop offset="%s" stop-color="%s"%s/>'
            % (fmt(o), col(c), (' stop-opacity="%s"' % fmt(rest[0])) if rest else "")
            for o, c, *rest in stops
        )
        self.defs.append(
            '<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s">%s</linearGradient>'
            % (gid, fmt(x1), fmt(y1), fmt(x2), fmt(y2), s)
        )
        return "url(#%s)" % gid

    def rad(self, stops, cx=0.5, cy=0.5, r=0.5):
        gid = self.uid("g")
        s = "".join(
            '<stop offset="%s" stop-color="%s"%s/>'
            % (fmt(o), col(c), (' stop-opacity="%s"' % fmt(rest[0])) if rest else "")
            for o, c, *rest in stops
        )
        self.defs.append(
            '<radialGradient id="%s" cx="%s" cy="%s" r="%s">%s</radialGradient>'
            % (gid, fmt(cx), fmt(cy), fmt(r), s)
        )
        return "url(#%s)" % gid

    def clip(self, *shapes):
        cid = self.uid("c")
        self.defs.append('<clipPath id="%s">%s</clipPath>' % (cid, "".join(s.el() for s in shapes)))
        return "url(#%s)" % cid

    def blur(self, sd):
        fid = self.uid("f")
        self.defs.append(
            '<filter id="%s" x="-50%%" y="-50%%" width="200%%" height="200%%">'
            '<feGaussianBlur stdDeviation="%s"/></filter>' % (fid, fmt(sd))
        )
        return "url(#%s)" % fid

    # --- painting -----------------------------------------------------------

    def fill(self, shape, c, opacity=None, **extra):
        return self.add(shape.el(fill=paint(c), opacity=opacity, **extra))

    def line(self, shape, c="outline", sw=None, opacity=None, cap="round"):
        return self.add(
            shape.el(
                fill="none", stroke=paint(c), stroke_width=sw or self.sw,
                stroke_linecap=cap, stroke_linejoin="round", opacity=opacity,
            )
        )

    def blob(self, shape, c, sw=None, shade=True, light=True, outline="outline", depth=None,
             light_box=None, shade_c=None, light_c=None, light_rot=-22):
        """The house style: fill, a shadow rim at the lower right, a highlight
        at the upper left, then the outline on top."""
        x, y, w, h = shape.box
        sw = self.sw if sw is None else sw
        if shade or light:
            cid = self.clip(shape)
        if shade:
            k = depth if depth is not None else max(3.0, min(w, h) * 0.09)
            self.fill(shape, shade_c or tone(c, "shade"))
            self.add('<g clip-path="%s">%s</g>' % (cid, shape.moved(-k * 0.35, -k).el(fill=paint(c))))
        else:
            self.fill(shape, c)
        if light:
            lx, ly, lw, lh = light_box or (x + w * 0.16, y + h * 0.1, w * 0.34, h * 0.2)
            hl = ellipse(lx + lw / 2, ly + lh / 2, lw / 2, lh / 2).rotated(light_rot)
            self.add('<g clip-path="%s">%s</g>' % (cid, hl.el(fill=light_c or tone(c, "light"), opacity=0.85)))
        if outline and sw:
            self.line(shape, outline, sw)
        return self

    def union(self, shapes, c, sw=None, shade=True, light=True, outline="outline", depth=None,
              light_box=None, light_rot=-22):
        """Like blob, for several overlapping shapes that read as one (one
        outline around them all)."""
        sw = self.sw if sw is None else sw
        xs = [s.box[0] for s in shapes] + [s.box[0] + s.box[2] for s in shapes]
        ys = [s.box[1] for s in shapes] + [s.box[1] + s.box[3] for s in shapes]
        x, y, w, h = min(xs), min(ys), max(xs) - min(xs), max(ys) - min(ys)
        if outline and sw:
            for s in shapes:
                self.add(s.el(fill=col(outline), stroke=col(outline), stroke_width=sw * 2, stroke_linejoin="round"))
        cid = self.clip(*shapes)
        if shade:
            k = depth if depth is not None else max(3.0, min(w, h) * 0.09)
            for s in shapes:
                self.fill(s, tone(c, "shade"))
            self.add('<g clip-path="%s">%s</g>' % (cid, "".join(s.moved(-k * 0.35, -k).el(fill=paint(c)) for s in shapes)))
        else:
            for s in shapes:
                self.fill(s, c)
        if light:
            lx, ly, lw, lh = light_box or (x + w * 0.16, y + h * 0.1, w * 0.34, h * 0.2)
            hl = ellipse(lx + lw / 2, ly + lh / 2, lw / 2, lh / 2).rotated(light_rot)
            self.add('<g clip-path="%s">%s</g>' % (cid, hl.el(fill=tone(c, "light"), opacity=0.85)))
        return self

    def text(self, x, y, s, size, c="white", font="Comfortaa", weight="bold", sw=None,
             outline="outline", anchor="middle", drop=True, spacing=None, rotate=None):
        """Outlined text with a soft drop under it (titles only)."""
        sw = self.sw * 1.4 if sw is None else sw
        base = {
            "x": x, "y": y, "text_anchor": anchor, "font_family": font, "font_weight": weight,
            "font_size": size, "letter_spacing": spacing,
        }
        if rotate is not None:
            base["transform"] = "rotate(%s %s %s)" % (fmt(rotate), fmt(x), fmt(y))
        esc = s.replace("&", "&amp;").replace("<", "&lt;")
        if drop:
            d = dict(base, y=y + sw * 0.9, fill=col(outline), stroke=col(outline), stroke_width=sw,
                     stroke_linejoin="round")
            self.add("<text %s>%s</text>" % (attrs(d), esc))
        t = dict(base, fill=paint(c), stroke=col(outline), stroke_width=sw, stroke_linejoin="round",
                 paint_order="stroke")
        self.add("<text %s>%s</text>" % (attrs(t), esc))
        return self

    def svg(self):
        return (
            '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
            "<defs>%s</defs>%s</svg>\n" % (self.w, self.h, self.w, self.h, "".join(self.defs), "".join(self.body))
        )


class _Group:
    def __init__(self, doc, transform, opacity):
        self.doc, self.transform, self.opacity = doc, transform, opacity

    def __enter__(self):
        a = {"transform": self.transform, "opacity": self.opacity}
        self.doc.body.append("<g %s>" % attrs(a))
        return self.doc

    def __exit__(self, *exc):
        self.doc.body.append("</g>")
        return False


def paint(c):
    if c is None:
        return "none"
    if isinstance(c, str) and c.startswith("url("):
        return c
    return col(c)


def tone(c, which):
    """Shadow or highlight tone of a palette name or literal colour."""
    if c.startswith("url("):
        return col("outline") if which == "shade" else "#ffffff"
    if c.startswith("#"):
        return _palette().tone(c, which)
    name = c.split(".")[0]
    return _palette()[name + "." + which]


# --- ready-made parts ---------------------------------------------------------


def twinkle(doc, cx, cy, r, c="white", opacity=1.0, outline=None, sw=None):
    """A four-pointed sparkle star (concave diamond)."""
    q = r * 0.2
    d = ("M{cx} {t} C{a} {b} {c1} {b2} {rr} {cy} C{c1} {b3} {a} {b4} {cx} {btm} "
         "C{a2} {b4} {c2} {b3} {ll} {cy} C{c2} {b2} {a2} {b} {cx} {t} Z").format(
        cx=fmt(cx), t=fmt(cy - r), a=fmt(cx + q * 0.3), b=fmt(cy - q), c1=fmt(cx + q), b2=fmt(cy - q * 0.3),
        rr=fmt(cx + r), cy=fmt(cy), b3=fmt(cy + q * 0.3), b4=fmt(cy + q), btm=fmt(cy + r),
        a2=fmt(cx - q * 0.3), c2=fmt(cx - q), ll=fmt(cx - r))
    s = path(d, (cx - r, cy - r, 2 * r, 2 * r))
    doc.add(s.el(fill=paint(c), opacity=opacity, stroke=col(outline) if outline else None,
                 stroke_width=sw if outline else None, stroke_linejoin="round" if outline else None))
    return doc


def floor_shadow(doc, cx, cy, rx, ry, opacity=0.18):
    doc.fill(ellipse(cx, cy, rx, ry), "shadow", opacity=opacity)
    return doc


def round_button(doc, cx, cy, r, c, sw=None):
    """A glossy round button face (the icon goes on top)."""
    sw = sw or doc.sw
    doc.fill(circle(cx, cy + r * 0.08, r), "shadow", opacity=0.25)
    doc.blob(circle(cx, cy, r), c, sw=sw, depth=r * 0.16,
             light_box=(cx - r * 0.55, cy - r * 0.8, r * 1.1, r * 0.45), light_rot=0)
    return doc


class Place:
    """A picture of w x h pixels that a scene shows at design point (x, y) with the given scale
    and anchor: pt() turns design points (y up) into the picture's pixels (y down), so a drawing
    can be written in the scene's own coordinates and lines up with the scene's numbers."""

    def __init__(self, w, h, x, y, scale=0.6, anchor=(0.5, 0.5)):
        self.w, self.h, self.x, self.y, self.s = w, h, x, y, scale
        self.ax, self.ay = anchor

    def pt(self, X, Y):
        return ((X - self.x) / self.s + self.ax * self.w, self.h - ((Y - self.y) / self.s + self.ay * self.h))

    def pts(self, points):
        return [self.pt(X, Y) for X, Y in points]

    def len(self, d):
        return d / self.s

    def svg(self, sw=9):
        return Svg(self.w, self.h, sw=sw)
