"""Shared shapes of the bedroom's pictures: the teddy, with the shared modules'
design-point placing, pacifier and particle description writer."""

from pnassets import art
from pnassets.particle import colour, plist  # noqa: F401  (used as sa.plist, sa.colour)
from pnassets.art import Place, circle, ellipse, path, rrect, rrect_c, smooth  # noqa: F401  (Place: sleepart.Place)
from pnassets.shellart import pacifier  # noqa: F401  (used as sa.pacifier)

IS = 0.6  # Item_Scale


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
