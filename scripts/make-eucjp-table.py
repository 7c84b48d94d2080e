#!/usr/bin/env python3
"""Writes lang/EucJpTable.inc: the EUC-JP <-> Unicode tables of the built-in
EUC-JP converter (lang/EucJp.h), read off the C library's own "EUC-JP"
converter through iconv, which stays the reference
(tests/core/codepage_eucjp_test.cpp compares the two on every sequence).

Usage: scripts/make-eucjp-table.py [OUT]   (default lang/EucJpTable.inc)
"""
import ctypes
import os
import sys

libc = ctypes.CDLL("libc.so.6", use_errno=True)
libc.iconv_open.restype = ctypes.c_void_p
libc.iconv_open.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
libc.iconv.restype = ctypes.c_size_t
libc.iconv.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_void_p), ctypes.POINTER(ctypes.c_size_t),
                       ctypes.POINTER(ctypes.c_void_p), ctypes.POINTER(ctypes.c_size_t)]
libc.iconv_close.argtypes = [ctypes.c_void_p]

FAILED = ctypes.c_size_t(-1).value


class Converter:
    def __init__(self, to, frm):
        self.cd = libc.iconv_open(to.encode(), frm.encode())
        if self.cd in (None, FAILED):
            sys.exit("iconv cannot convert %s to %s" % (frm, to))

    def whole(self, data):
        """The output when iconv converts all of data without complaint, else None."""
        libc.iconv(self.cd, None, None, None, None)
        inbuf = ctypes.create_string_buffer(data, len(data))
        outbuf = ctypes.create_string_buffer(64)
        inptr = ctypes.c_void_p(ctypes.addressof(inbuf))
        outptr = ctypes.c_void_p(ctypes.addressof(outbuf))
        inleft = ctypes.c_size_t(len(data))
        outleft = ctypes.c_size_t(64)
        r = libc.iconv(self.cd, ctypes.byref(inptr), ctypes.byref(inleft), ctypes.byref(outptr), ctypes.byref(outleft))
        if r == FAILED or inleft.value != 0:
            return None
        if libc.iconv(self.cd, None, None, ctypes.byref(outptr), ctypes.byref(outleft)) == FAILED:
            return None
        return outbuf.raw[:64 - outleft.value]


def one_unit(utf16):
    """The single UTF-16 unit (not a surrogate) of the output, else None."""
    if utf16 is None or len(utf16) != 2:
        return None
    u = utf16[0] | (utf16[1] << 8)
    return None if 0xD800 <= u <= 0xDFFF else u


def main():
    out_path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "lang", "EucJpTable.inc")
    dec = Converter("UTF-16LE", "EUC-JP")
    enc = Converter("EUC-JP", "UTF-16LE")

    single = [0xFFFF] * 256
    for b in range(256):
        u = one_unit(dec.whole(bytes([b])))
        if u is not None:
            single[b] = u
    for b in range(0x80):
        assert single[b] == b, "ASCII byte %02X does not decode to itself" % b

    def grid(prefix):
        table = [0] * (94 * 94)
        for r in range(94):
            for c in range(94):
                u = one_unit(dec.whole(prefix + bytes([0xA1 + r, 0xA1 + c])))
                if u is not None:
                    assert u != 0
                    table[r * 94 + c] = u
        return table

    jis0208 = grid(b"")
    jis0212 = grid(b"\x8f")
    kana = [0] * 94
    for c in range(94):
        u = one_unit(dec.whole(bytes([0x8E, 0xA1 + c])))
        if u is not None:
            kana[c] = u

    # Every two- and three-byte sequence the converter takes is in the grids.
    for b0 in range(0x80, 0x100):
        for b1 in range(256):
            if one_unit(dec.whole(bytes([b0, b1]))) is not None and single[b0] == 0xFFFF:
                assert (b0 == 0x8E or 0xA1 <= b0 <= 0xFE) and 0xA1 <= b1 <= 0xFE, "%02X %02X" % (b0, b1)

    # Unicode -> EUC-JP for the code points above ASCII that the converter takes.
    encode = []
    for u in range(0x80, 0x10000):
        if 0xD800 <= u <= 0xDFFF:
            continue
        b = enc.whole(bytes([u & 0xFF, u >> 8]))
        if b is None:
            continue
        assert 1 <= len(b) <= 3
        encode.append((u, b))

    # Unicode -> EUC-JP as one 16-bit value per code point: a byte b alone is b
    # (below A0); 8E k (half-width katakana) is k (A1-DF); A1+r A1+c (JIS X 0208)
    # is its two bytes; 8F a b (JIS X 0212) is a and b without its high bit; 0: none.
    def value(b):
        if len(b) == 1:
            assert 0 < b[0] < 0xA0, b
            return b[0]
        if b[0] == 0x8E:
            assert len(b) == 2 and 0xA1 <= b[1] <= 0xFE, b
            return b[1]
        if b[0] == 0x8F:
            assert len(b) == 3 and 0xA1 <= b[1] <= 0xFE and 0xA1 <= b[2] <= 0xFE, b
            return (b[1] << 8) | (b[2] & 0x7F)
        assert len(b) == 2 and 0xA1 <= b[0] <= 0xFE and 0xA1 <= b[1] <= 0xFE, b
        return (b[0] << 8) | b[1]

    blocks = {}
    for u, b in encode:
        blocks.setdefault(u >> 8, [0] * 256)[u & 0xFF] = value(b)

    # One table of 16-bit units, page-aligned, laid out so that a lookup touches
    # few pages: the first 4 KB page holds what nearly every conversion reads
    # (the single bytes, the block map, the blocks of kana, of the first kanji
    # and of full-width forms, and JIS X 0208 rows 1-8: symbols and kana).
    # Blocks (256 units, 512 bytes) start at multiples of 256 units, so none
    # straddles a page; the block map gives each block's start / 256, 0: none.
    # The blocks on the first page: kana and CJK punctuation, U+4Exx (the kanji
    # block met most often in dictionary headwords) and full-width forms.
    FIRST_PAGE_BLOCKS = [0x30, 0x4E, 0xFF]
    table = []
    parts = []

    def place(name, values, note):
        parts.append((name, len(table), note))
        table.extend(values)

    def pad_to(multiple):
        table.extend([0] * (-len(table) % multiple))

    block_map = [0] * 256
    place("Single", single, "the character of each byte standing alone; 0xFFFF: the byte leads a longer sequence or is none")
    place("EncodeMap", block_map, "Unicode -> EUC-JP: by the code point's high byte, the start of its block / 256; 0: none")

    def place_block(hi):
        assert len(table) % 256 == 0
        block_map[hi] = len(table) // 256
        place("Block%02X" % hi, blocks[hi], "the encoded values of U+%02X00-U+%02XFF" % (hi, hi))

    for hi in FIRST_PAGE_BLOCKS:
        place_block(hi)
    place("0208", jis0208, "JIS X 0208: A1-FE A1-FE, row by row; 0: no character")
    assert len(table) - 94 * 94 + 8 * 94 <= 2048, "JIS X 0208 rows 1-8 leave the first page"
    place("Kana", kana, "half-width katakana: 8E A1-FE; 0: no character")
    pad_to(256)
    for hi in sorted(blocks):
        if hi not in FIRST_PAGE_BLOCKS:
            place_block(hi)
    place("0212", jis0212, "JIS X 0212: 8F A1-FE A1-FE, row by row; 0: no character")
    assert len(table) // 256 < 0x10000
    # The block map was placed before its entries were known: write them in.
    at = dict((name, offset) for name, offset, _ in parts)["EncodeMap"]
    table[at:at + 256] = block_map

    with open(out_path, "w") as f:
        f.write("// Generated by scripts/make-eucjp-table.py from the C library's EUC-JP\n")
        f.write("// converter; do not edit.\n\n")
        f.write("// All tables in one array of 16-bit units (offsets below). The first 4 KB\n")
        f.write("// page holds the single bytes, the block map, the blocks of U+30xx, U+4Exx\n")
        f.write("// and U+FFxx and JIS X 0208 rows 1-8, so that kana text and most queries\n")
        f.write("// touch it and few others. Unicode -> EUC-JP: the block map by the code\n")
        f.write("// point's high byte gives the block's start / 256 (0: none); the block by\n")
        f.write("// the low byte gives a value: below A0 the byte alone; A1-DF 8E and the\n")
        f.write("// byte (half-width katakana); with both bytes A1-FE those two (JIS X 0208);\n")
        f.write("// with a low byte below 80 8F, the high byte and the low byte | 80\n")
        f.write("// (JIS X 0212); 0: none.\n")
        named = {"Single": "kEucJpSingleAt", "EncodeMap": "kEucJpEncodeMapAt", "0208": "kEucJp0208At",
                 "Kana": "kEucJpKanaAt", "0212": "kEucJp0212At"}
        for name, offset, note in parts:
            if name in named:
                f.write("constexpr unsigned %s = %d;   // %s\n" % (named[name], offset, note))
        f.write("constexpr unsigned kEucJpTableUnits = %d;\n\n" % len(table))
        f.write("alignas(4096) constexpr char16_t kEucJpTables[kEucJpTableUnits] = {\n")
        for name, offset, note in parts:
            end = offset + (256 if name.startswith("Block") or name in ("Single", "EncodeMap") else
                            94 * 94 if name in ("0208", "0212") else 94)
            f.write("    // %d: %s\n" % (offset, note))
            for i in range(offset, end, 10):
                f.write("    " + ", ".join("0x%04X" % v for v in table[i:min(i + 10, end)]) + ",\n")
            nxt = [o for _, o, _ in parts if o > offset]
            gap = (min(nxt) if nxt else len(table)) - end
            if gap:
                f.write("    " + ", ".join(["0"] * gap) + ",   // padding\n")
        f.write("};\n")
    print("%s: %d + %d + %d characters, %d encodings in %d blocks, %d bytes" % (
        out_path, sum(1 for v in jis0208 if v), sum(1 for v in jis0212 if v), sum(1 for v in kana if v), len(encode),
        len(blocks), 2 * len(table)))

if __name__ == "__main__":
    main()
