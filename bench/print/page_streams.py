#!/usr/bin/env python3
"""Writes the content stream of every page of a PDF file written by Qt, decompressed,
to OUTDIR/page-NNNNN.bin, in page order; prints the number of pages.

usage: page_streams.py PDF OUTDIR

Two PDF files whose page streams are identical draw the same thing at the same
places in the same fonts: what a change that only moves code must keep.
"""
import os
import re
import sys
import zlib


def objects(data):
    """Object number -> (dictionary text, stream bytes or None)."""
    found = {}
    for match in re.finditer(rb"(?m)^(\d+) 0 obj\b", data):
        number = int(match.group(1))
        end = data.find(b"endobj", match.end())
        body = data[match.end():end]
        stream = None
        at = body.find(b"stream")
        if at >= 0 and b">>" in body[:at]:
            start = at + len(b"stream")
            start += 2 if body[start:start + 2] == b"\r\n" else 1
            stop = body.rfind(b"endstream")
            stream = body[start:stop].rstrip(b"\r\n")
            body = body[:at]
        found[number] = (body, stream)
    return found


def reference(body, key):
    match = re.search(rb"/" + key + rb"\s+(\d+) 0 R", body)
    return int(match.group(1)) if match else None


def page_order(found):
    catalog = next(b for b, _ in found.values() if re.search(rb"/Type\s*/Catalog\b", b))
    pages = []

    def walk(number):
        body, _ = found[number]
        if re.search(rb"/Type\s*/Pages\b", body):
            kids = re.search(rb"/Kids\s*\[([^\]]*)\]", body).group(1)
            for kid in re.findall(rb"(\d+) 0 R", kids):
                walk(int(kid))
        else:
            pages.append(number)

    walk(reference(catalog, b"Pages"))
    return pages


def content(found, number):
    body, stream = found[number]
    if b"/FlateDecode" in body:
        # The stream may run a byte or two past its data: decompress what is there.
        return zlib.decompressobj().decompress(stream)
    return stream


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    pdf, out = sys.argv[1:]
    with open(pdf, "rb") as f:
        found = objects(f.read())
    os.makedirs(out, exist_ok=True)
    pages = page_order(found)
    for index, page in enumerate(pages, 1):
        streams = [reference(found[page][0], b"Contents")]
        with open(os.path.join(out, f"page-{index:05d}.bin"), "wb") as f:
            for number in streams:
                f.write(content(found, number))
    print(len(pages))


if __name__ == "__main__":
    main()
