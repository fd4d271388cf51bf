"""Shared shapes of the bedroom's pictures: placing a picture in design points,
the teddy, the pacifier, the quilt and the particle description writer."""

from pnassets import art
from pnassets.art import circle, ellipse, path, rrect, rrect_c, smooth

IS = 0.6  # Item_Scale


class Place:
    """A picture of w x h pixels shown centred at design point (x, y) with the
    given scale: pt() turns design points (y up) into its pixels (y down)."""

    def __init__(self, w, h, x, y, scale=IS):
        self.w, self.h, self.x, self.y, self.s = w, h, x, y, scale

    def pt(self, X, Y):
        return ((X - self.x) / self.s + self.w / 2, self.h / 2 - (Y - self.y) / self.s)

    def len(self, d):
        return d / self.s

    def svg(self, sw=9):
        return art.Svg(self.w, self.h, sw=sw)


def teddy(d, cx, cy, s=1.0):
    """A sitting teddy bear, about 180 x 210 px at s = 1."""
    def c(x, y, r):
        return circle(cx + x * s, cy + y * s, r * s)

    art.floor_shadow(d, cx, cy + 98 * s, 80 * s, 12 * s)
    d.blob(ellipse(cx, cy + 40 * s, 62 * s, 62 * s), "wood")                    # body
    d.fill(ellipse(cx, cy + 48 * s, 36 * s, 38 * s), "tan")                     # tummy
    for x in (-46, 46):
        d.blob(ellipse(cx + x * s, cy + 86 * s, 28 * s, 20 * s), "wood", light=False)  # feet
        d.fill(ellipse(cx + x * s, cy + 88 * s, 14 * s, 10 * s), "tan")
    for x in (-62, 62):
        d.blob(ellipse(cx + x * s, cy + 30 * s, 20 * s, 32 * s), "wood", light=False)  # arms
    for x in (-46, 46):
        d.blob(c(x, -74, 22), "wood", light=False)                              # ears
        d.fill(c(x, -74, 11), "tan")
    d.blob(c(0, -40, 54), "wood")                                                # head
    d.blob(ellipse(cx, cy - 22 * s, 24 * s, 18 * s), "tan", shade=False, light=False, sw=6 * s)
    d.fill(ellipse(cx, cy - 30 * s, 9 * s, 7 * s), "ink")
    d.line(path("M%s %s Q%s %s %s %s" % (cx - 9 * s, cy - 14 * s, cx, cy - 8 * s, cx + 9 * s, cy - 14 * s)),
           "ink", sw=4 * s)
    for x in (-20, 20):
        d.fill(c(x, -52, 7), "ink")
        d.fill(c(x - 2, -54, 2.5), "white")
    # A bow at the neck.
    d.blob(path("M%s %s L%s %s L%s %s Z" % (cx, cy + 8 * s, cx - 26 * s, cy - 4 * s, cx - 26 * s, cy + 22 * s)),
           "pink", shade=False, light=False, sw=5 * s)
    d.blob(path("M%s %s L%s %s L%s %s Z" % (cx, cy + 8 * s, cx + 26 * s, cy - 4 * s, cx + 26 * s, cy + 22 * s)),
           "pink", shade=False, light=False, sw=5 * s)
    d.blob(c(0, 8, 8), "rose", shade=False, light=False, sw=5 * s)


def pacifier(d, cx, cy, s=1.0):
    """A pacifier seen from the front: shield, button and ring (about 150 px wide at s = 1)."""
    d.line(circle(cx, cy + 46 * s, 26 * s), "outline", sw=20 * s)
    d.line(circle(cx, cy + 46 * s, 26 * s), "sky", sw=10 * s)
    shield = smooth([(cx - 70 * s, cy - 10 * s), (cx - 30 * s, cy - 40 * s), (cx, cy - 30 * s),
                     (cx + 30 * s, cy - 40 * s), (cx + 70 * s, cy - 10 * s), (cx + 40 * s, cy + 22 * s),
                     (cx, cy + 16 * s), (cx - 40 * s, cy + 22 * s)], k=0.6)
    d.blob(shield, "sky", sw=8 * s)
    d.blob(circle(cx, cy - 6 * s, 18 * s), "pink", sw=7 * s)
    for x in (-44, 44):
        d.fill(circle(cx + x * s, cy - 6 * s, 7 * s), "white", opacity=0.9)


# --- particle descriptions ------------------------------------------------------

BASE = {
    "duration": -1.0, "maxParticles": 60, "particleLifespan": 1.0, "particleLifespanVariance": 0.0,
    "emitterType": 0, "angle": 270.0, "angleVariance": 0.0, "speed": 0.0, "speedVariance": 0.0,
    "gravityx": 0.0, "gravityy": 0.0, "radialAcceleration": 0.0, "radialAccelVariance": 0.0,
    "tangentialAcceleration": 0.0, "tangentialAccelVariance": 0.0, "rotationIsDir": False,
    "maxRadius": 0.0, "maxRadiusVariance": 0.0, "minRadius": 0.0, "minRadiusVariance": 0.0,
    "rotatePerSecond": 0.0, "rotatePerSecondVariance": 0.0,
    "sourcePositionx": 0.0, "sourcePositiony": 0.0, "sourcePositionVariancex": 0.0, "sourcePositionVariancey": 0.0,
    "startParticleSize": 20.0, "startParticleSizeVariance": 0.0, "finishParticleSize": -1.0,
    "finishParticleSizeVariance": 0.0, "rotationStart": 0.0, "rotationStartVariance": 0.0,
    "rotationEnd": 0.0, "rotationEndVariance": 0.0,
    "startColorRed": 1.0, "startColorGreen": 1.0, "startColorBlue": 1.0, "startColorAlpha": 1.0,
    "startColorVarianceRed": 0.0, "startColorVarianceGreen": 0.0, "startColorVarianceBlue": 0.0,
    "startColorVarianceAlpha": 0.0,
    "finishColorRed": 1.0, "finishColorGreen": 1.0, "finishColorBlue": 1.0, "finishColorAlpha": 0.0,
    "finishColorVarianceRed": 0.0, "finishColorVarianceGreen": 0.0, "finishColorVarianceBlue": 0.0,
    "finishColorVarianceAlpha": 0.0,
    "blendFuncSource": 770, "blendFuncDestination": 771, "textureFileName": "particle_dot.png",
}
INTS = {"maxParticles", "emitterType", "blendFuncSource", "blendFuncDestination"}


def plist(comment, **over):
    keys = dict(BASE)
    for k, v in over.items():
        if k not in keys:
            raise SystemExit("unknown particle key " + k)
        keys[k] = v
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
             "<!-- %s -->" % comment, '<plist version="1.0">', "<dict>"]
    for k, v in keys.items():
        lines.append("    <key>%s</key>" % k)
        if isinstance(v, bool):
            lines.append("    <%s/>" % ("true" if v else "false"))
        elif isinstance(v, str):
            lines.append("    <string>%s</string>" % v)
        elif k in INTS:
            lines.append("    <integer>%d</integer>" % v)
        else:
            lines.append("    <real>%s</real>" % repr(float(v)))
    lines += ["</dict>", "</plist>", ""]
    text = "\n".join(lines)

    def write(p):
        with open(p, "w", encoding="utf-8") as f:
            f.write(text)
    return write


def colour(prefix, r, g, b, a):
    return {prefix + "Red": r, prefix + "Green": g, prefix + "Blue": b, prefix + "Alpha": a}
