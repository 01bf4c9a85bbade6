"""Pixel comparison of two PNG screenshots (8-bit RGB or RGBA, as the
renderers write them), decoded here with zlib alone."""
import struct
import zlib

# The Glide board draws 16-bit colour (5-6-5). Where the C library's maths
# differ in the last bit between the desktop and the web, a colour may move
# by one step of its 5-bit precision: 9 at most once widened to 8 bits (the
# low bits repeat the high ones), which green's sixth bit shows as up to
# two of its own steps. No more than 0.1 % of the pixels may differ at all.
GLIDE_TOLERANCE = {'step': (9, 9, 9), 'share': 0.001}

# OpenGL is drawn by another rasterizer on each side (Mesa's on the desktop,
# the browser's WebGL), whose rounding and edge rules differ: on average a
# pixel may be off by 3 levels (of its most different channel), and no more
# than 2 % of the pixels by more than 32 levels.
OPENGL_TOLERANCE = {'mean': 3.0, 'far': 32, 'far_share': 0.02}


def decode(data):
    """(width, height, rows of RGB tuples' flat bytes) of a PNG."""
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError('not a PNG')
    at, idat = 8, b''
    while at < len(data):
        length, kind = struct.unpack('>I4s', data[at:at + 8])
        chunk = data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b'IHDR':
            width, height, depth, colour, _, _, interlace = struct.unpack('>IIBBBBB', chunk)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError('only 8-bit RGB or RGBA PNGs without interlace')
        elif kind == b'IDAT':
            idat += chunk
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b = previous[x]
            c = previous[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        previous = line
    return width, height, channels, rows


class Closeness:
    def __init__(self, size_mismatch=None, mean=0.0, far_share=0.0, far=0):
        self.size_mismatch, self.mean, self.far_share, self.far = size_mismatch, mean, far_share, far

    def within(self, tolerance):
        return not self.size_mismatch and self.mean <= tolerance['mean'] and self.far_share <= tolerance['far_share']

    def __str__(self):
        if self.size_mismatch:
            return self.size_mismatch
        return 'pixels off by %.2f levels on average, %.2f %% by more than %d' % (
            self.mean, 100 * self.far_share, self.far)


def closeness(expected_png, actual_png, far):
    """How far apart two pictures of another rasterizer are."""
    w1, h1, c1, rows1 = decode(expected_png)
    w2, h2, c2, rows2 = decode(actual_png)
    if (w1, h1) != (w2, h2):
        return Closeness('sizes differ: %dx%d and %dx%d' % (w1, h1, w2, h2))
    total, far_pixels = 0, 0
    for r1, r2 in zip(rows1, rows2):
        for x in range(w1):
            d = max(abs(r1[x * c1 + i] - r2[x * c2 + i]) for i in range(3))
            total += d
            far_pixels += d > far
    return Closeness(mean=total / (w1 * h1), far_share=far_pixels / (w1 * h1), far=far)


class Difference:
    def __init__(self, size_mismatch=None, pixels=0, total=0, largest=(0, 0, 0)):
        self.size_mismatch, self.pixels, self.total, self.largest = size_mismatch, pixels, total, largest

    def within(self, tolerance):
        if self.size_mismatch:
            return False
        steps_ok = all(d <= s for d, s in zip(self.largest, tolerance['step']))
        return steps_ok and self.pixels <= tolerance['share'] * self.total

    def __str__(self):
        if self.size_mismatch:
            return self.size_mismatch
        return '%d of %d pixels differ, by at most %s (red, green, blue)' % (self.pixels, self.total, self.largest)


def compare(expected_png, actual_png):
    w1, h1, c1, rows1 = decode(expected_png)
    w2, h2, c2, rows2 = decode(actual_png)
    if (w1, h1) != (w2, h2):
        return Difference('sizes differ: %dx%d and %dx%d' % (w1, h1, w2, h2))
    differing, largest = 0, [0, 0, 0]
    for r1, r2 in zip(rows1, rows2):
        if c1 == c2 and r1 == r2:
            continue
        for x in range(w1):
            p1, p2 = r1[x * c1:x * c1 + 3], r2[x * c2:x * c2 + 3]
            if p1 != p2:
                differing += 1
                for i in range(3):
                    largest[i] = max(largest[i], abs(p1[i] - p2[i]))
    return Difference(pixels=differing, total=w1 * h1, largest=tuple(largest))
