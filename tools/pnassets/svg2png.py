"""Renders one SVG drawing to PNG: palette tokens substituted, then rsvg-convert.

The PNG's pixel size is the SVG's width and height. Usage:
    python3 -m pnassets.svg2png IN.svg OUT.png
"""

import os
import re
import subprocess
import sys

from . import palette

_SIZE = re.compile(r"<svg\b[^>]*?\bwidth\s*=\s*\"(\d+(?:\.\d+)?)(?:px)?\"[^>]*?\bheight\s*=\s*\"(\d+(?:\.\d+)?)(?:px)?\"", re.S)
_SIZE_HW = re.compile(r"<svg\b[^>]*?\bheight\s*=\s*\"(\d+(?:\.\d+)?)(?:px)?\"[^>]*?\bwidth\s*=\s*\"(\d+(?:\.\d+)?)(?:px)?\"", re.S)


def svg_size(text):
    m = _SIZE.search(text)
    if m:
        return float(m.group(1)), float(m.group(2))
    m = _SIZE_HW.search(text)
    if m:
        return float(m.group(2)), float(m.group(1))
    return None


def render(svg_text, out_png, where=None):
    """Writes out_png from SVG text (palette tokens allowed). Atomic: a failed
    render leaves no half-written file behind."""
    where = where or out_png
    text = palette.shared().substitute(svg_text, where)
    size = svg_size(text)
    if not size:
        raise SystemExit("%s: the <svg> element needs width and height in pixels" % where)
    os.makedirs(os.path.dirname(os.path.abspath(out_png)), exist_ok=True)
    tmp_png = out_png + ".part"
    rsvg = os.environ.get("PN_RSVG", "rsvg-convert")
    w, h = size
    cmd = [rsvg, "-w", str(int(round(w))), "-h", str(int(round(h))), "-o", tmp_png]
    try:
        r = subprocess.run(cmd, input=text.encode("utf-8"), capture_output=True)
        if r.returncode != 0:
            raise SystemExit("%s: rsvg-convert failed: %s" % (where, r.stderr.decode(errors="replace").strip()))
        os.replace(tmp_png, out_png)
    finally:
        if os.path.exists(tmp_png):
            os.unlink(tmp_png)


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    src, out = argv[1], argv[2]
    with open(src, encoding="utf-8") as f:
        text = f.read()
    render(text, out, where=src)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
