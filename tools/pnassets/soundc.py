"""Builds one sound from a recipe file (format in pnassets/sound.py).

    python3 -m pnassets.soundc RECIPE.sound OUT.mp3|OUT.wav
"""

import sys

from . import sound


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    with open(argv[1], encoding="utf-8") as f:
        text = f.read()
    sound.render_recipe(text, argv[2], where=argv[1])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
