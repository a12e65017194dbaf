#!/usr/bin/env python3
"""Builds the program's own pictures from the pixel-art sources beside this script.

about.txt (22 x 37 characters) becomes data/about.bmp, enlarged 4 times to 88 x 148 pixels:
the inside of the About window's sunken 90 x 150 frame. velorin-ruru.txt (16 x 16) becomes
the program icon in the hicolor theme sizes, data/icons/hicolor/<n>x<n>/apps/velorin-ruru.png,
enlarged by whole pixels. Both use program_palette.txt. Standard library only.

    python3 tools/icons/make_program_pictures.py                 # writes into data/
    python3 tools/icons/make_program_pictures.py --preview x.png # also a sheet to look at
"""
import argparse
import pathlib
import struct
import sys

from make_icons import png_bytes, read_palette, scaled

HERE = pathlib.Path(__file__).resolve().parent
ABOUT_FACTOR = 4
ICON_SIZES = [16, 32, 48, 64, 128, 256]  # whole multiples of the 16-pixel source


def read_grid(path, palette, width, height):
    rows = [line for line in path.read_text().splitlines() if line]
    if len(rows) != height or any(len(row) != width for row in rows):
        sys.exit(f"{path.name}: needs {height} lines of {width} characters")
    try:
        return [[palette[char] for char in row] for row in rows]
    except KeyError as error:
        sys.exit(f"{path.name}: character {error} is not in the palette")


def bmp_bytes(pixels):
    """24-bit Windows bitmap, rows bottom-up and padded to four bytes."""
    height, width = len(pixels), len(pixels[0])
    row_bytes = (width * 3 + 3) // 4 * 4
    body = b"".join(
        b"".join(bytes((b, g, r)) for (r, g, b, _) in row) + bytes(row_bytes - width * 3)
        for row in reversed(pixels))
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(body), 2835, 2835, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(body), 0, 0, 14 + len(info))
    return header + info + body


def preview(about, icon):
    """The About picture beside the icon at 64 pixels, on a light background."""
    big_icon = scaled(icon, 4)
    gap = 8
    width = gap * 3 + len(about[0]) + len(big_icon[0])
    height = gap * 2 + max(len(about), len(big_icon))
    sheet = [[(240, 240, 240, 255)] * width for _ in range(height)]
    for left, picture in ((gap, about), (gap * 2 + len(about[0]), big_icon)):
        for y, row in enumerate(picture):
            for x, pixel in enumerate(row):
                if pixel[3]:
                    sheet[gap + y][left + x] = pixel
    return sheet


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", default=str(HERE.parent.parent / "data"), help="the data folder")
    parser.add_argument("--preview", help="also write a PNG of both pictures here")
    args = parser.parse_args()
    palette = read_palette(HERE / "program_palette.txt")
    out = pathlib.Path(args.out)

    about = scaled(read_grid(HERE / "about.txt", palette, 22, 37), ABOUT_FACTOR)
    out.mkdir(parents=True, exist_ok=True)
    (out / "about.bmp").write_bytes(bmp_bytes(about))

    icon = read_grid(HERE / "velorin-ruru.txt", palette, 16, 16)
    for size in ICON_SIZES:
        folder = out / "icons" / "hicolor" / f"{size}x{size}" / "apps"
        folder.mkdir(parents=True, exist_ok=True)
        (folder / "velorin-ruru.png").write_bytes(png_bytes(scaled(icon, size // 16)))
    if args.preview:
        pathlib.Path(args.preview).write_bytes(png_bytes(preview(about, icon)))


if __name__ == "__main__":
    main()
