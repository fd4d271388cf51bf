"""Writes the manifest of sound lengths beside the built assets.

    python3 -m pnassets.soundlen OUT.txt SOUND...

One line a sound, name TAB milliseconds, sorted by name: the length as the game's decoder plays
it (an MP3's encoder delay and padding cut, as libmpg123 does with the LAME tag). The game times
what follows a sound by it: one praise line waits for the last to end.
"""
import sys

from . import manifest, soundcheck


def main(argv):
    manifest.write(argv[1], argv[2:], lambda p: [max(1, round(1000 * soundcheck.seconds(p)))])


if __name__ == "__main__":
    main(sys.argv)
