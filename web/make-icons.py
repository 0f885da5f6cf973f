#!/usr/bin/env python3
"""The page's icons from the game's own art: the main menu's background, cut
square, with the title across it (favicon, manifest icons, the maskable
icon, the apple-touch-icon):

    make-icons.py BACKGROUND.png TITLE.png SITE     -> the files of ICONS in SITE

Reads 8-bit RGB, RGBA and palette PNGs (what the content tool writes) and
writes RGB ones, with zlib only."""
import os
import struct
import sys
import zlib


def read_png(path):
    data = open(path, 'rb').read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        sys.exit(f'make-icons: {path} is no PNG')
    at, idat, head, palette, alphas = 8, b'', None, b'', b''
    while at < len(data):
        length, kind = struct.unpack('>I4s', data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b'IHDR':
            head = struct.unpack('>IIBBBBB', body)
        elif kind == b'IDAT':
            idat += body
        elif kind == b'PLTE':
            palette = body
        elif kind == b'tRNS':
            alphas = body
        at += 12 + length
    width, height, depth, colour, _, _, interlace = head
    if depth != 8 or colour not in (2, 3, 6) or interlace:
        sys.exit(f'make-icons: {path} is not an 8-bit RGB, RGBA or palette picture')
    channels = {2: 3, 3: 1, 6: 4}[colour]
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    if colour == 3:  # palette indices to RGBA
        rgba = [bytes((palette[3 * i], palette[3 * i + 1], palette[3 * i + 2],
                       alphas[i] if i < len(alphas) else 255)) for i in range(len(palette) // 3)]
        rows = [bytearray(b''.join(rgba[i] for i in line)) for line in rows]
        channels = 4
    return width, height, channels, rows


def paeth_rows(size, pixels):
    """The rows with PNG's Paeth filter: painted art compresses a quarter to a third smaller than unfiltered."""
    stride, out, prev = size * 3, bytearray(), bytes(size * 3)
    for y in range(size):
        line = pixels[y * stride:(y + 1) * stride]
        filtered = bytearray(stride)
        for i in range(stride):
            a = line[i - 3] if i >= 3 else 0
            b = prev[i]
            c = prev[i - 3] if i >= 3 else 0
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            filtered[i] = (line[i] - (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        out += b'\x04' + filtered
        prev = line
    return bytes(out)


def write_png(path, size, pixels):
    raw = paeth_rows(size, pixels)
    chunk = lambda kind, body: (struct.pack('>I', len(body)) + kind + body +
                                struct.pack('>I', zlib.crc32(kind + body) & 0xffffffff))
    png = (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', size, size, 8, 2, 0, 0, 0)) +
           chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))
    with open(path + '.new', 'wb') as f:
        f.write(png)
    os.replace(path + '.new', path)


# Each icon: its file, its side in pixels and how much of that side the title spans.
# A maskable icon may be cut to any shape inside the middle circle of 80% of its
# side: the title's corners stay inside it (a 3.2:1 title of 0.72 spans a
# diagonal of 0.75). iOS rounds the apple-touch-icon's corners a little.
ICONS = [
    ('icon-48.png', 48, 0.9),
    ('icon-192.png', 192, 0.9),
    ('icon-512.png', 512, 0.9),
    ('icon-maskable-192.png', 192, 0.72),
    ('icon-maskable-512.png', 512, 0.72),
    ('apple-touch-icon.png', 180, 0.84),
]


def icon(size, background, title, title_share):
    bw, bh, bc, brows = background
    tw, th, tc, trows = title
    side = min(bw, bh)
    left, top = (bw - side) // 2, (bh - side) // 2
    # The title across the middle, its share of the icon wide.
    scale = tw / (size * title_share)
    title_h = int(th / scale)
    title_top = (size - title_h) // 2
    title_left = (size - int(tw / scale)) // 2
    out = bytearray(size * size * 3)
    for y in range(size):
        row = brows[top + y * side // size]
        ty = int((y - title_top) * scale)
        trow = trows[ty] if 0 <= y - title_top < title_h and ty < th else None
        for x in range(size):
            bx = (left + x * side // size) * bc
            r, g, b = row[bx], row[bx + 1], row[bx + 2]
            if trow is not None:
                tx = int((x - title_left) * scale)
                if 0 <= tx < tw:
                    t = tx * tc
                    alpha = trow[t + 3] if tc == 4 else 255
                    r = (trow[t] * alpha + r * (255 - alpha)) // 255
                    g = (trow[t + 1] * alpha + g * (255 - alpha)) // 255
                    b = (trow[t + 2] * alpha + b * (255 - alpha)) // 255
            out[(y * size + x) * 3:(y * size + x) * 3 + 3] = bytes((r, g, b))
    return out


def main():
    if len(sys.argv) != 4:
        sys.exit('usage: make-icons.py BACKGROUND.png TITLE.png SITE')
    background_path, title_path, site = sys.argv[1:]
    newest = max(os.path.getmtime(background_path), os.path.getmtime(title_path), os.path.getmtime(__file__))
    targets = [(os.path.join(site, name), size, share) for name, size, share in ICONS]
    if all(os.path.exists(t) and os.path.getmtime(t) >= newest for t, _, _ in targets):
        return  # made from these pictures already
    background, title = read_png(background_path), read_png(title_path)
    for target, size, share in targets:
        write_png(target, size, icon(size, background, title, share))


if __name__ == '__main__':
    main()
