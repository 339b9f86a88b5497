"""Renders the theme's art: each drawing is filled with palette colours and rendered to a picture at its size."""
import argparse
import json
import subprocess
import tempfile
from pathlib import Path
from string import Template

from output import SourceError, run, write_if_changed

from ui_packages import Theme

# Where the knob of a toggle sits for each side.
KNOB_X = {"left": 32, "right": 80}
# Slots that hold words rather than colours.
WORDS = {"side", "title"}


def render(theme, name, line, words, art_dir):
    if len(words) < 2:
        raise line.error("art is 'art NAME DRAWING WxH slot=colour...'")
    drawing, size, *slots = words
    source = art_dir / drawing
    if not source.exists():
        raise line.error(f"no drawing {drawing}")
    width, height = (int(v) for v in size.split("x"))
    colors = {}
    for slot in slots:
        key, _, value = slot.partition("=")
        colors[key] = value if key in WORDS else theme.color(line, value)
    if "side" in colors:
        colors["knobx"] = str(KNOB_X[colors["side"]])
    try:
        svg = Template(source.read_text(encoding="utf-8")).substitute(colors)
    except KeyError as missing:
        raise line.error(f"{drawing} needs the colour {missing}")
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False) as filled:
        filled.write(svg)
    try:
        # Argument list, no shell: names come from the theme file.
        return subprocess.run(["rsvg-convert", "-w", str(width), "-h", str(height), "-f", "png", filled.name],
                              check=True, capture_output=True).stdout, (width, height)
    except subprocess.CalledProcessError as error:
        raise line.error(f"{drawing} does not render: {error.stderr.decode().strip()}")
    finally:
        Path(filled.name).unlink()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--theme", required=True)
    parser.add_argument("--drawings", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    theme = Theme(args.theme)
    out = Path(args.out)
    sizes = {}
    for name, (line, words) in theme.art.items():
        picture, size = render(theme, name, line, words, Path(args.drawings))
        write_if_changed(out / f"{name}.png", picture)
        sizes[name] = size
    write_if_changed(out / "art.json", json.dumps(sizes, indent=1) + "\n")


if __name__ == "__main__":
    run(main)
