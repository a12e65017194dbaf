#!/usr/bin/env python3
"""Builds the toolbar icons in data/ from the 16x16 pixel-art sources beside this script.

Each source is 16 lines of 16 palette characters (palette.txt). Every .ico holds the
picture at 16x16 and, scaled by whole pixels, at 32x32, as 32-bit BMP with alpha, which
every ICO reader understands. Standard library only.

    python3 tools/icons/make_icons.py                 # writes data/*.ico
    python3 tools/icons/make_icons.py --preview x.png # also a 4x contact sheet to look at
"""
import argparse
import pathlib
import struct
import sys
import zlib

HERE = pathlib.Path(__file__).resolve().parent
SIZE = 16
ICONS = ["taskadd", "taskedit", "taskdel", "tsortdown", "tsortup", "catadd", "catedit",
         "csortdown", "csortup", "markdone", "viewexternal"]


def read_palette(path):
    palette = {}
    for line in path.read_text().splitlines():
        if not line.strip() or line.startswith("#"):
            continue
        char, colour = line.split()
        if colour == "none":
            palette[char] = (0, 0, 0, 0)
        else:
            value = int(colour.lstrip("#"), 16)
            palette[char] = ((value >> 16) & 255, (value >> 8) & 255, value & 255, 255)
    return palette


def read_picture(path, palette):
    rows = [line for line in path.read_text().splitlines() if line]
    if len(rows) != SIZE or any(len(row) != SIZE for row in rows):
        sys.exit(f"{path.name}: needs {SIZE} lines of {SIZE} characters")
    try:
        return [[palette[char] for char in row] for row in rows]
    except KeyError as error:
        sys.exit(f"{path.name}: character {error} is not in the palette")


def scaled(pixels, factor):
    return [[pixel for pixel in row for _ in range(factor)] for row in pixels for _ in range(factor)]


def bmp_payload(pixels):
    size = len(pixels)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    colour = b"".join(bytes((b, g, r, a)) for row in reversed(pixels) for (r, g, b, a) in row)
    mask_row_bytes = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(pixels):
        bits = bytearray(mask_row_bytes)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + colour + bytes(mask)


def ico_bytes(pictures):
    directory = struct.pack("<HHH", 0, 1, len(pictures))
    offset = len(directory) + 16 * len(pictures)
    entries, payloads = b"", b""
    for pixels in pictures:
        payload = bmp_payload(pixels)
        size = len(pixels)
        entries += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(payload), offset)
        payloads += payload
        offset += len(payload)
    return directory + entries + payloads


def png_bytes(pixels):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    height, width = len(pixels), len(pixels[0])
    raw = b"".join(b"\0" + b"".join(bytes(pixel) for pixel in row) for row in pixels)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def contact_sheet(pictures, factor=4, gap=8):
    """All icons side by side on a light and on a dark strip, enlarged."""
    cell = SIZE * factor
    width = len(pictures) * (cell + gap) + gap
    sheet = []
    for background in ((240, 240, 240, 255), (60, 63, 65, 255)):
        strip = [[background] * width for _ in range(cell + 2 * gap)]
        for index, pixels in enumerate(pictures):
            big = scaled(pixels, factor)
            left = gap + index * (cell + gap)
            for y, row in enumerate(big):
                for x, pixel in enumerate(row):
                    if pixel[3]:
                        strip[gap + y][left + x] = pixel
        sheet += strip
    return sheet


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", default=str(HERE.parent.parent / "data"), help="folder for the .ico files")
    parser.add_argument("--preview", help="also write a PNG contact sheet of all icons here")
    args = parser.parse_args()
    palette = read_palette(HERE / "palette.txt")
    out = pathlib.Path(args.out)
    out.mkdir(parents=True, exist_ok=True)
    pictures = []
    for name in ICONS:
        pixels = read_picture(HERE / f"{name}.txt", palette)
        pictures.append(pixels)
        (out / f"{name}.ico").write_bytes(ico_bytes([pixels, scaled(pixels, 2)]))
    if args.preview:
        pathlib.Path(args.preview).write_bytes(png_bytes(contact_sheet(pictures)))


if __name__ == "__main__":
    main()
