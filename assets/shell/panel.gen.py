"""Buttons of the settings panel and the screens, the settings popup and the
exit dialog. Buttons are shown at scale 0.6; the settings popup at 0.6 and the
exit dialog at 0.5, with their parts at the popup's scale."""

from pnassets import art, shellart as sa
from pnassets.art import circle, path, rrect, rrect_c
from pnassets.gen import Generator

gen = Generator()


def button(size, colour, icon, sw=9, **kw):
    d = art.Svg(size, size, sw=sw)
    c = size / 2
    r = size / 2 - sw - 4
    art.round_button(d, c, c - 2, r, colour)
    icon(d, c, c - 2, r, **kw)
    return d.svg()


def _arrow(d, cx, cy, r):
    sa.arrow_left(d, cx - r * 0.04, cy, r * 1.2)


def _gear(d, cx, cy, r):
    sa.gear(d, cx, cy, r * 0.62)


def _apps(d, cx, cy, r):
    d.blob(circle(cx, cy, r * 0.72), "white", shade=False, light=False, sw=d.sw * 0.7)
    sa.apps_grid(d, cx, cy, r * 0.92, ("rose", "yellow", "green", "blue"))


def _home(d, cx, cy, r):
    sa.house(d, cx, cy - r * 0.06, r * 1.15)


def _play(d, cx, cy, r):
    sa.play_triangle(d, cx + r * 0.08, cy, r * 1.05)


def _check(d, cx, cy, r):
    sa.check_mark(d, cx, cy, r * 1.05)


def _cross(d, cx, cy, r):
    sa.cross_mark(d, cx, cy, r * 0.95)


# Back and next share one picture: the next button is this one mirrored, so the
# arrow and its highlight are symmetric top to bottom.
gen.picture("Back_btn.png", lambda: button(166, "orange", _arrow))
gen.picture("BackBtn.png", lambda: button(160, "orange", _arrow))
gen.picture("setting_btn.png", lambda: button(160, "purple", _gear))
gen.picture("More_Apps.png", lambda: button(150, "sky", _apps))

# --- settings popup (its parts sit at the positions of the popup's own space) ---

POP_W, POP_H = 1016, 880


gen.picture("Setting_Backbg.png", sa.screen_dim)


@gen.picture("Setting_Popup.png")
def settings_popup():
    d = art.Svg(POP_W, POP_H, sw=12)
    d.fill(rrect(34, 90, POP_W - 60, POP_H - 100, 74), "shadow", opacity=0.25)
    d.blob(rrect(24, 70, POP_W - 48, POP_H - 92, 74), "cream", depth=22, light=False)
    d.line(rrect(56, 104, POP_W - 112, POP_H - 160, 52), "wood", sw=6, opacity=0.55)
    # One soft strip behind each switch row (sound at 356, music at 517 from the top).
    for y, c in ((POP_H - 524.019, "sky.light"), (POP_H - 362.56, "pink.light")):
        d.blob(rrect_c(POP_W / 2, y, 820, 138, 60), c, shade=False, light=False, sw=6)
    for (x, y) in ((96, 150), (920, 820), (96, 820)):
        d.fill(circle(x, y, 10), "wood", opacity=0.5)
    return d.svg()


@gen.picture("Setting_title.png")
def settings_title():
    d = art.Svg(600, 180, sw=10)
    ribbon = path("M40 40 L560 40 L530 100 L560 160 L40 160 L70 100 Z")
    d.blob(ribbon, "rose", depth=12, light=False)
    d.blob(rrect(90, 22, 420, 130, 40), "rose", depth=14, light_box=(120, 32, 160, 18))
    d.text(300, 118, "Settings", 86, "white", font="Comic Neue", sw=12)
    return d.svg()


gen.picture("Setting_close.png", lambda: button(130, "red", _cross, sw=9))
gen.picture("Setting_home.png", lambda: button(190, "orange", _home, sw=10))
gen.picture("Setting_resume.png", lambda: button(190, "green", _play, sw=10))


@gen.picture("Setting_sound_txt.png")
def sound_label():
    d = art.Svg(230, 150, sw=8)
    sa.speaker(d, 104, 75, 120, c="sky")
    return d.svg()


@gen.picture("Setting_music_txt.png")
def music_label():
    d = art.Svg(230, 150, sw=8)
    sa.notes(d, 115, 78, 118, c="pink")
    return d.svg()


def switch(on):
    d = art.Svg(270, 136, sw=9)
    track = rrect(10, 14, 250, 108, 54)
    d.blob(track, "green" if on else "grey", depth=12, light=False)
    d.fill(rrect(36, 28, 198, 22, 11), "white", opacity=0.35)
    kx = 204 if on else 66
    d.fill(circle(kx, 72, 46), "shadow", opacity=0.25)
    d.blob(circle(kx, 66, 46), "white", depth=8)
    if on:
        sa.check_mark(d, kx, 66, 46, c="green")
    else:
        sa.cross_mark(d, kx, 66, 40, c="red")
    return d.svg()


gen.picture("Setting_Soundon.png", lambda: switch(True))
gen.picture("Setting_Soundoff.png", lambda: switch(False))

# --- exit dialog ------------------------------------------------------------------

EXIT_W, EXIT_H = 1060, 560


@gen.picture("Exit_popup.png")
def exit_popup():
    d = art.Svg(EXIT_W, EXIT_H, sw=14)
    d.fill(rrect(32, 46, EXIT_W - 56, EXIT_H - 58, 80), "shadow", opacity=0.25)
    d.blob(rrect(20, 26, EXIT_W - 40, EXIT_H - 46, 80), "cream", depth=24, light=False)
    d.line(rrect(56, 62, EXIT_W - 112, EXIT_H - 118, 56), "wood", sw=7, opacity=0.55)
    d.text(EXIT_W / 2, 215, "Exit?", 150, "orange", font="Comfortaa", sw=18)
    for (x, y, r, c) in ((190, 140, 34, "yellow"), (870, 150, 28, "pink")):
        d.blob(art.star(x, y, r), c, sw=8, depth=5, light=False)
    return d.svg()


gen.picture("Exit_yes.png", lambda: button(220, "green", _check, sw=11))
gen.picture("Exit_no.png", lambda: button(220, "red", _cross, sw=11))

gen.run()
