"""Writes the manifest of picture sizes beside the built assets.

    python3 -m pnassets.picsizes OUT.txt PICTURE.png...

One line a picture, name TAB width TAB height, sorted by name, read from each PNG's header. The
game gives a missing or broken picture a placeholder of this size, so its node keeps its place
and its touch area.
"""
import struct
import sys

from . import manifest


def png_size(path):
    with open(path, 'rb') as f:
        head = f.read(24)
    if len(head) < 24 or head[:8] != b'\x89PNG\r\n\x1a\n' or head[12:16] != b'IHDR':
        raise SystemExit('%s: not a PNG file' % path)
    return struct.unpack('>II', head[16:24])


def main(argv):
    manifest.write(argv[1], argv[2:], png_size)


if __name__ == '__main__':
    main(sys.argv)
