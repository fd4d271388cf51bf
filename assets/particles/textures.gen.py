"""Small particle textures shared by every particle description. They are drawn
in white and greys so that a description's colours tint them; shapes that need
an edge keep the dark outline (tinting leaves it dark)."""

import math

from pnassets import art
from pnassets.art import circle, ellipse, path, rrect_c, smooth
from pnassets.gen import Generator

gen = Generator()

GREY_SHADE = "#d9d9d9"


def tex(size, sw=4):
    return art.Svg(size, size, sw=sw)


def star():
    d = tex(64)
    d.blob(art.star(32, 34, 27), "#ffffff", shade_c=GREY_SHADE, light_c="#ffffff", depth=4)
    return d.svg()


def sparkle():
    d = tex(64)
    glow = d.rad([(0, "white", 0.9), (0.45, "white", 0.35), (1, "white", 0)])
    d.fill(circle(32, 32, 30), glow)
    art.twinkle(d, 32, 32, 28, "white")
    return d.svg()


def dot():
    d = tex(32)
    d.fill(circle(16, 16, 15), d.rad([(0, "white", 1), (0.6, "white", 0.8), (1, "white", 0)]))
    return d.svg()


def bubble():
    d = tex(64, sw=3)
    d.fill(circle(32, 32, 28), d.rad([(0, "white", 0.05), (0.75, "white", 0.25), (1, "white", 0.7)]))
    d.line(circle(32, 32, 28), "white", sw=3, opacity=0.9)
    d.fill(ellipse(22, 21, 8, 5).rotated(-35), "white", opacity=0.9)
    d.fill(circle(42, 44, 3), "white", opacity=0.7)
    return d.svg()


def heart():
    d = tex(64)
    d.blob(art.heart(32, 33, 26), "#ffffff", shade_c=GREY_SHADE, light_c="#ffffff", depth=4)
    return d.svg()


def note():
    d = tex(64, sw=4)
    d.blob(rrect_c(40, 26, 6, 38, 3), "#ffffff", shade=False, light=False, sw=3)
    d.blob(path("M40 8 C50 12 54 18 52 28 C50 22 46 20 42 19 Z"), "#ffffff", shade=False, light=False, sw=3)
    d.blob(ellipse(30, 46, 13, 10).rotated(-20), "#ffffff", shade_c=GREY_SHADE, light=False, depth=3, sw=3)
    return d.svg()


def drop():
    d = tex(48, sw=3)
    shape = smooth([(24, 4), (36, 26), (34, 40), (24, 45), (14, 40), (12, 26)], k=0.7)
    d.blob(shape, "#ffffff", shade_c=GREY_SHADE, light_c="#ffffff", depth=4, sw=3)
    return d.svg()


def flower():
    d = tex(64, sw=3)
    for i in range(5):
        a = 2 * math.pi * i / 5 - math.pi / 2
        d.blob(circle(32 + 14 * math.cos(a), 32 + 14 * math.sin(a), 11), "#ffffff", shade=False, light=False, sw=3)
    d.blob(circle(32, 32, 9), GREY_SHADE, shade=False, light=False, sw=3)
    return d.svg()


def puff():
    d = tex(64)
    soft = d.rad([(0, "white", 0.95), (0.55, "white", 0.6), (1, "white", 0)])
    for (x, y, r) in ((26, 36, 20), (38, 30, 22), (34, 40, 18)):
        d.fill(circle(x, y, r), soft)
    return d.svg()


def confetti():
    d = tex(32, sw=2.5)
    d.blob(rrect_c(16, 16, 26, 14, 5).rotated(-20), "#ffffff", shade_c=GREY_SHADE, light=False, depth=3, sw=2.5)
    return d.svg()


def confetti_flat():
    """A small plain paper piece with no outline: the description's colour is all of it
    (a lighter fold across it keeps it from reading as a flat dot)."""
    d = tex(32, sw=0)
    d.fill(rrect_c(16, 16, 24, 13, 2.5).rotated(-20), "#ffffff")
    d.fill(rrect_c(16, 19.5, 24, 5, 2).rotated(-20), GREY_SHADE, opacity=0.6)
    return d.svg()


gen.pictures({
    "particle_star.png": star,
    "particle_sparkle.png": sparkle,
    "particle_dot.png": dot,
    "particle_bubble.png": bubble,
    "particle_heart.png": heart,
    "particle_note.png": note,
    "particle_drop.png": drop,
    "particle_flower.png": flower,
    "particle_puff.png": puff,
    "particle_confetti.png": confetti,
    "particle_confetti_flat.png": confetti_flat,
})
gen.run()
