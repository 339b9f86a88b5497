"""Compares the driver's "layout" lines of one walk at several screen sizes with the walk at 1280x720.

    compare-layouts.py OUTPUT...

Each OUTPUT is what one run of the driver printed; its "layout" lines name the screen they show. A screen fails where
a control lies partly off the screen, where two parts of one window lie over one another although the 1280x720 screen
keeps them apart (one of them a control), and, on a 16:9 screen, where a part is missing, extra or not where the
1280x720 one lies times the scale. Prints each fault and exits 1 if there is one.
"""

import json
import sys

REFERENCE = (1280, 720)
# Pixels by which rectangles may differ: rounding of a scaled layout, and edges that merely touch.
SLACK = 2.0
# Screens within this of the reference's shape count as 16:9 (1366x768 among them).
ASPECT_SLACK = 0.01


def read_layouts(paths):
    """{(width, height): {screen name: layout}} from the driver's output files."""
    found = {}
    for path in paths:
        with open(path, encoding="utf-8") as lines:
            for line in lines:
                if not line.startswith('{"layout"'):
                    continue
                layout = json.loads(line)
                size = tuple(int(v) for v in layout["screen"])
                found.setdefault(size, {})[layout["layout"]] = layout
    return found


def parts_of(layout):
    """{(window, path): (x, y, w, h, control)}"""
    return {(p[0], p[1]): (p[2], p[3], p[4], p[5], bool(p[6])) for p in layout["parts"]}


def overlap(a, b):
    """Width and height of the overlap of two rectangles; either is zero or less when they are apart."""
    return (min(a[0] + a[2], b[0] + b[2]) - max(a[0], b[0]), min(a[1] + a[3], b[1] + b[3]) - max(a[1], b[1]))


def inside(inner, outer, slack):
    return (inner[0] >= outer[0] - slack and inner[1] >= outer[1] - slack
            and inner[0] + inner[2] <= outer[0] + outer[2] + slack
            and inner[1] + inner[3] <= outer[1] + outer[3] + slack)


def nested(a, b):
    return a == b or a.startswith(b + "/") or b.startswith(a + "/")


def describe(rect):
    return "%g,%g %gx%g" % tuple(rect[:4])


def check_screen(size, name, layout, reference, faults):
    parts = parts_of(layout)
    where = "%dx%d %s" % (size[0], size[1], name)
    screen = (0, 0, size[0], size[1])
    for (window, path), rect in parts.items():
        if rect[4] and not inside(rect, screen, 1):
            faults.append("%s: %s/%s lies partly off the screen at %s" % (where, window, path, describe(rect)))
    if reference is None:
        faults.append("%s: the 1280x720 walk has no such screen" % where)
        return
    base = parts_of(reference)
    shared = sorted(key for key in parts if key in base)
    controls = [key for key in shared if parts[key][4]]
    for first in controls:
        for second in shared:
            if first[0] != second[0] or nested(first[1], second[1]):
                continue
            # A pair of two controls is looked at once.
            if parts[second][4] and second <= first:
                continue
            apart = min(overlap(base[first], base[second])) <= 0
            over = min(overlap(parts[first], parts[second])) > SLACK
            if apart and over:
                faults.append("%s: %s/%s at %s lies over %s at %s, which 1280x720 keeps apart" % (
                    where, first[0], first[1], describe(parts[first]), second[1], describe(parts[second])))
    aspect = size[0] / size[1]
    if size != REFERENCE and abs(aspect - REFERENCE[0] / REFERENCE[1]) < ASPECT_SLACK:
        scale = size[1] / REFERENCE[1]
        for key in sorted(set(base) | set(parts)):
            if key not in parts:
                faults.append("%s: %s/%s of the 1280x720 screen is missing" % (where, key[0], key[1]))
            elif key not in base:
                faults.append("%s: %s/%s is not on the 1280x720 screen" % (where, key[0], key[1]))
            else:
                scaled = tuple(v * scale for v in base[key][:4])
                if any(abs(a - b) > SLACK * scale for a, b in zip(parts[key][:4], scaled)):
                    faults.append("%s: %s/%s lies at %s, not at 1280x720's %s scaled to %s" % (
                        where, key[0], key[1], describe(parts[key]), describe(base[key]), describe(scaled)))


def main(paths):
    layouts = read_layouts(paths)
    if REFERENCE not in layouts:
        print("no layout at 1280x720 to compare with")
        return 1
    reference = layouts[REFERENCE]
    faults = []
    for size in sorted(layouts):
        for name, layout in layouts[size].items():
            check_screen(size, name, layout, reference.get(name), faults)
        for name in reference:
            if name not in layouts[size]:
                faults.append("%dx%d: no layout of %s" % (size[0], size[1], name))
    for fault in faults:
        print(fault)
    screens = sum(len(by_name) for by_name in layouts.values())
    print("%d screens at %d sizes laid out, %d faults" % (screens, len(layouts), len(faults)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
