#!/usr/bin/env python3
"""Compares two folders of screenshots pixel by pixel.

    compare_screenshots.py BEFORE AFTER [--accept NAME:X,Y,W,H ...]

For every PNG in either folder it prints one line: equal, missing (only in BEFORE), new (only in AFTER), size
changed, or the number of differing pixels with the bounding boxes of the differing regions (pixels that touch
side by side, regions closer than 2 pixels merged). A region that lies wholly inside an accepted rectangle of
that file is listed as accepted. Exits 1 when any difference is left unaccepted, else 0.
"""

import argparse
import os
import sys

from PIL import Image, ImageChops

# Regions this close (in pixels) count as one, so anti-aliased edges of one shape give one box.
MERGE_DISTANCE = 2


def parse_accept(text):
    name, sep, rect = text.partition(":")
    parts = rect.split(",")
    if not sep or not name or len(parts) != 4:
        raise argparse.ArgumentTypeError(f"expected NAME:X,Y,W,H, got {text!r}")
    try:
        x, y, w, h = (int(p) for p in parts)
    except ValueError:
        raise argparse.ArgumentTypeError(f"expected whole numbers in {text!r}") from None
    if w <= 0 or h <= 0:
        raise argparse.ArgumentTypeError(f"empty rectangle in {text!r}")
    return name, (x, y, x + w, y + h)


def differing_regions(before, after):
    """The number of pixels whose RGBA differs, and the bounding boxes (x0, y0, x1, y1), end exclusive, of
    their 4-connected components, merged while two boxes lie within MERGE_DISTANCE of each other."""
    # Any channel differing makes the pixel differ: fold the four bands into one. (An RGBA image's own
    # bounding box looks at the alpha band alone, which would call two opaque images equal.)
    bands = ImageChops.difference(before, after).split()
    folded = bands[0]
    for band in bands[1:]:
        folded = ImageChops.lighter(folded, band)
    box = folded.getbbox()
    if box is None:
        return 0, []
    folded = folded.crop(box)
    width, height = box[2] - box[0], box[3] - box[1]
    mask = bytearray(1 if v else 0 for v in folded.getdata())
    count = sum(mask)
    boxes = []
    for start in range(len(mask)):
        if not mask[start]:
            continue
        mask[start] = 0
        stack = [start]
        x0, y0, x1, y1 = width, height, -1, -1
        while stack:
            i = stack.pop()
            x, y = i % width, i // width
            x0, y0, x1, y1 = min(x0, x), min(y0, y), max(x1, x), max(y1, y)
            for n, ok in ((i + 1, x + 1 < width), (i - 1, x > 0), (i + width, y + 1 < height), (i - width, y > 0)):
                if ok and mask[n]:
                    mask[n] = 0
                    stack.append(n)
        boxes.append((box[0] + x0, box[1] + y0, box[0] + x1 + 1, box[1] + y1 + 1))
    return count, merge(boxes)


def merge(boxes):
    boxes = list(boxes)
    merged = True
    while merged:
        merged = False
        for i in range(len(boxes)):
            for j in range(i + 1, len(boxes)):
                a, b = boxes[i], boxes[j]
                if (a[0] - MERGE_DISTANCE <= b[2] and b[0] - MERGE_DISTANCE <= a[2]
                        and a[1] - MERGE_DISTANCE <= b[3] and b[1] - MERGE_DISTANCE <= a[3]):
                    boxes[i] = (min(a[0], b[0]), min(a[1], b[1]), max(a[2], b[2]), max(a[3], b[3]))
                    del boxes[j]
                    merged = True
                    break
            if merged:
                break
    return sorted(boxes, key=lambda b: (b[1], b[0]))


def inside(box, rect):
    return rect[0] <= box[0] and rect[1] <= box[1] and box[2] <= rect[2] and box[3] <= rect[3]


def describe(box):
    return f"{box[0]},{box[1]},{box[2] - box[0]},{box[3] - box[1]}"


def compare(before_dir, after_dir, accepted, out=sys.stdout):
    """Prints one line per PNG; returns the number of files with an unaccepted difference."""
    names = sorted({n for d in (before_dir, after_dir) for n in os.listdir(d) if n.endswith(".png")})
    faults = 0
    for name in names:
        before_path, after_path = os.path.join(before_dir, name), os.path.join(after_dir, name)
        if not os.path.exists(after_path):
            print(f"missing {name}", file=out)
            faults += 1
            continue
        if not os.path.exists(before_path):
            print(f"new {name}", file=out)
            faults += 1
            continue
        with Image.open(before_path) as a, Image.open(after_path) as b:
            before, after = a.convert("RGBA"), b.convert("RGBA")
        if before.size != after.size:
            print(f"size changed {name} {before.size[0]}x{before.size[1]} -> {after.size[0]}x{after.size[1]}",
                  file=out)
            faults += 1
            continue
        count, found = differing_regions(before, after)
        if not count:
            print(f"equal {name}", file=out)
            continue
        rects = accepted.get(name, [])
        open_regions = [b for b in found if not any(inside(b, r) for r in rects)]
        listed = " ".join(describe(b) + ("" if b in open_regions else " (accepted)") for b in found)
        verdict = "differs" if open_regions else "accepted"
        print(f"{verdict} {name} {count} px in {len(found)} regions (x,y,w,h): {listed}", file=out)
        if open_regions:
            faults += 1
    print(f"{len(names)} files, {faults} with an unaccepted difference", file=out)
    return faults


def main(argv=None):
    parser = argparse.ArgumentParser(description="Compare two folders of screenshots pixel by pixel.")
    parser.add_argument("before")
    parser.add_argument("after")
    parser.add_argument("--accept", action="append", type=parse_accept, default=[], metavar="NAME:X,Y,W,H",
                        help="a region of NAME whose differences are expected (repeatable)")
    args = parser.parse_args(argv)
    for folder in (args.before, args.after):
        if not os.path.isdir(folder):
            parser.error(f"no folder {folder}")
    accepted = {}
    for name, rect in args.accept:
        accepted.setdefault(name, []).append(rect)
    return 1 if compare(args.before, args.after, accepted) else 0


if __name__ == "__main__":
    sys.exit(main())
