#!/usr/bin/python3
"""Writes the seed files of the BMP reader's fuzz target into fuzz/seeds/bmp/.

Small valid pictures at every depth and header the reader accepts, plus a few hostile files it
must refuse. Each file stays under 4 KB. Run from anywhere: python3 fuzz/make_bmp_seeds.py
"""
import os
import struct

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "seeds", "bmp")

BI_RGB, BI_RLE8, BI_RLE4, BI_BITFIELDS = 0, 1, 2, 3


def row_bytes(width, bpp):
    return (width * bpp + 31) // 32 * 4


def bmp(width, height, bpp, bits, compression=BI_RGB, palette=(), colours_used=0,
        masks=(), header=40, off_bits=None):
    """A BMP file: 14-byte file header, info header of `header` bytes, masks, table, bits."""
    if header == 12:
        info = struct.pack("<IHHHH", 12, width, height, 1, bpp)
        table = b"".join(struct.pack("<BBB", c & 255, c >> 8 & 255, c >> 16 & 255) for c in palette)
    else:
        info = struct.pack("<IiiHHIIiiII", header, width, height, 1, bpp, compression, len(bits),
                           2835, 2835, colours_used, 0)
        mask_bytes = b"".join(struct.pack("<I", m) for m in masks)
        if header == 40:
            info += mask_bytes
        else:
            info = (info + mask_bytes).ljust(header, b"\0")
        table = b"".join(struct.pack("<BBBB", c & 255, c >> 8 & 255, c >> 16 & 255, 0)
                         for c in palette)
    head = info + table
    off = 14 + len(head) if off_bits is None else off_bits
    return b"BM" + struct.pack("<IHHI", 14 + len(head) + len(bits), 0, 0, off) + head + bits


def packed_rows(width, height, bpp, index):
    """Bottom-up rows of palette indices index(x, y) (y = 0 is the top row), padded."""
    out = b""
    for y in reversed(range(height)):
        bits = 0
        for x in range(width):
            bits = bits << bpp | index(x, y)
        total = width * bpp
        stored = row_bytes(width, bpp) * 8
        out += (bits << (stored - total)).to_bytes(stored // 8, "big")
    return out


def direct_rows(width, height, bytes_per_pixel, pixel):
    """Bottom-up rows of little-endian pixel(x, y) values, padded."""
    out = b""
    for y in reversed(range(height)):
        row = b"".join(pixel(x, y).to_bytes(bytes_per_pixel, "little") for x in range(width))
        out += row.ljust(row_bytes(width, bytes_per_pixel * 8), b"\0")
    return out


def grey_ramp(n):
    return [(k * 255 // max(n - 1, 1)) * 0x010101 for k in range(n)]


def main():
    seeds = {}
    pal16 = [(k * 17) << 16 | (255 - k * 17) << 8 | (k * 5) for k in range(16)]
    seeds["valid_1bpp.bmp"] = bmp(9, 3, 1, packed_rows(9, 3, 1, lambda x, y: (x + y) & 1),
                                  palette=[0x000000, 0xFFFFFF])
    seeds["valid_4bpp.bmp"] = bmp(5, 3, 4, packed_rows(5, 3, 4, lambda x, y: (x * 3 + y) % 16),
                                  palette=pal16)
    seeds["valid_8bpp.bmp"] = bmp(7, 4, 8, packed_rows(7, 4, 8, lambda x, y: x * 4 + y),
                                  palette=grey_ramp(256))
    seeds["valid_8bpp_used.bmp"] = bmp(3, 2, 8, packed_rows(3, 2, 8, lambda x, y: (x + y) % 5),
                                       palette=grey_ramp(5), colours_used=5)
    seeds["valid_16bpp_555.bmp"] = bmp(3, 2, 16, direct_rows(3, 2, 2, lambda x, y: x << 10 | y << 5 | 31))
    seeds["valid_16bpp_565.bmp"] = bmp(3, 2, 16, direct_rows(3, 2, 2, lambda x, y: 0xF800 | x << 5 | y),
                                       compression=BI_BITFIELDS, masks=(0xF800, 0x07E0, 0x001F))
    seeds["valid_24bpp.bmp"] = bmp(5, 3, 24, direct_rows(5, 3, 3, lambda x, y: x << 16 | y << 8 | 0x80))
    seeds["valid_24bpp_topdown.bmp"] = bmp(3, -2, 24, direct_rows(3, 2, 3, lambda x, y: x * 0x102030 + y))
    seeds["valid_32bpp.bmp"] = bmp(3, 3, 32, direct_rows(3, 3, 4, lambda x, y: 0xFF000000 | x << 16 | y))
    seeds["valid_32bpp_bitfields.bmp"] = bmp(
        2, 2, 32, direct_rows(2, 2, 4, lambda x, y: x << 20 | y << 10 | 1023),
        compression=BI_BITFIELDS, masks=(0x3FF00000, 0x000FFC00, 0x000003FF))
    seeds["valid_v4_16bpp.bmp"] = bmp(2, 2, 16, direct_rows(2, 2, 2, lambda x, y: x << 11 | y),
                                      compression=BI_BITFIELDS, masks=(0xF800, 0x07E0, 0x001F, 0),
                                      header=108)
    seeds["valid_v5_32bpp.bmp"] = bmp(2, -2, 32, direct_rows(2, 2, 4, lambda x, y: x << 8 | y),
                                      compression=BI_BITFIELDS,
                                      masks=(0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000),
                                      header=124)
    seeds["valid_v5_8bpp.bmp"] = bmp(2, 1, 8, bytes([1, 0, 0, 0]), palette=[0x102030, 0x405060],
                                     colours_used=2, header=124)
    # Line 0: run, absolute run; end of line; delta; run; end of bitmap.
    rle8 = bytes([2, 1, 0, 3, 2, 3, 1, 0, 0, 0, 0, 2, 1, 1, 3, 2, 0, 1])
    seeds["valid_rle8.bmp"] = bmp(6, 4, 8, rle8, compression=BI_RLE8, palette=grey_ramp(4),
                                  colours_used=4)
    rle4 = bytes([5, 0x12, 0, 0, 0, 5, 0xAB, 0xCD, 0xE0, 0, 0, 0, 0, 2, 1, 0, 3, 0x45, 0, 1])
    seeds["valid_rle4.bmp"] = bmp(6, 3, 4, rle4, compression=BI_RLE4, palette=pal16)
    seeds["valid_core_1bpp.bmp"] = bmp(4, 2, 1, packed_rows(4, 2, 1, lambda x, y: x & 1),
                                       palette=[0x0000FF, 0xFFFF00], header=12)
    seeds["valid_core_4bpp.bmp"] = bmp(3, 2, 4, packed_rows(3, 2, 4, lambda x, y: x + y * 7),
                                       palette=pal16, header=12)
    seeds["valid_core_8bpp.bmp"] = bmp(2, 2, 8, packed_rows(2, 2, 8, lambda x, y: x * 100 + y),
                                       palette=grey_ramp(256), header=12)
    seeds["valid_core_24bpp.bmp"] = bmp(3, 1, 24, direct_rows(3, 1, 3, lambda x, y: x * 0x405060),
                                        header=12)

    good = seeds["valid_24bpp.bmp"]
    seeds["bad_truncated_header.bmp"] = good[:40]
    seeds["bad_row_short.bmp"] = good[:-16]
    seeds["bad_offset_in_header.bmp"] = good[:10] + struct.pack("<I", 30) + good[14:]
    seeds["bad_huge_rle8.bmp"] = bmp(8192, 8193, 8, bytes([0, 1]), compression=BI_RLE8,
                                     palette=[0, 0xFFFFFF], colours_used=2)
    seeds["bad_rle8_past_line.bmp"] = bmp(4, 2, 8, bytes([5, 1, 0, 1]), compression=BI_RLE8,
                                          palette=[0, 0xFFFFFF], colours_used=2)
    seeds["bad_index_past_table.bmp"] = bmp(2, 1, 8, bytes([0, 2, 0, 0]), palette=[0, 0xFFFFFF],
                                            colours_used=2)
    seeds["bad_colours_used.bmp"] = bmp(1, 1, 8, bytes(4), palette=[0, 0], colours_used=0xFFFFFFFF)
    seeds["bad_mask_gap.bmp"] = bmp(1, 1, 32, bytes(4), compression=BI_BITFIELDS,
                                    masks=(0xFF0000, 0x0F0F, 0xF0))
    seeds["bad_bitfields_24bpp.bmp"] = bmp(1, 1, 24, bytes(4), compression=BI_BITFIELDS,
                                           masks=(0xFF0000, 0xFF00, 0xFF))
    seeds["bad_huge_size.bmp"] = bmp(32768, 32769, 32, bytes(4))

    os.makedirs(OUT, exist_ok=True)
    for name, data in sorted(seeds.items()):
        assert len(data) < 4096, name
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)
    print(f"wrote {len(seeds)} seeds to {OUT}")


if __name__ == "__main__":
    main()
