"""Draws the game's icon from its own colours: the sky of the loading
screen, a target in the HUD's orange and white rings and an arrow in its dark
blue, stuck in the middle. Standard library only (PNG written with zlib)."""
import math
import struct
import zlib

SKY_TOP = (0x3F, 0x8F, 0xE0)
SKY_BOTTOM = (0xBF, 0xE3, 0xFF)
ORANGE = (0xFF, 0x9F, 0x1C)
WHITE = (0xFF, 0xFF, 0xFF)
DARK = (0x1B, 0x24, 0x33)
GREEN = (0x38, 0xC1, 0x72)


def _mix(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def _segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def _colour(x, y):
    """The colour at (x, y), both from 0 to 1, y downwards."""
    # The arrow comes in from the lower left; its head is in the bull's eye.
    tail, head = (0.2, 0.8), (0.5, 0.5)
    if _segment_distance(x, y, *tail, *head) < 0.022:
        return DARK
    # Two green feathers either side of the shaft near its end.
    for side in (-1, 1):
        fx, fy = 0.24 + side * 0.045, 0.76 + side * 0.045
        if _segment_distance(x, y, 0.2, 0.8, fx, fy) < 0.02 or \
                _segment_distance(x, y, 0.27, 0.73, fx + 0.035, fy - 0.035) < 0.02:
            return GREEN
    r = math.hypot(x - 0.5, y - 0.5)
    if r < 0.36:
        ring = int(r / 0.072)
        return ORANGE if ring % 2 == 0 else WHITE
    if r < 0.385:
        return DARK
    return _mix(SKY_TOP, SKY_BOTTOM, y)


def icon_png(size: int) -> bytes:
    """The icon as a PNG of size x size pixels, each pixel the average of four
    samples so that the edges are smooth."""
    rows = []
    offsets = ((0.25, 0.25), (0.75, 0.25), (0.25, 0.75), (0.75, 0.75))
    for j in range(size):
        row = bytearray([0])  # no filter
        for i in range(size):
            samples = [_colour((i + u) / size, (j + v) / size) for u, v in offsets]
            row += bytes(round(sum(s[c] for s in samples) / 4) for c in range(3))
        rows.append(bytes(row))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + \
            struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + \
        chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b"")
