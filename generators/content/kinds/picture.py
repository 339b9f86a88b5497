"""Pictures drawn as SVG and rendered to PNG at build time.

The size is the SVG's own; an optional data-scale attribute on the root element multiplies it.
"""
import re
import subprocess

from project import asset_name

SUFFIXES = [".svg"]
SCALE = re.compile(rb'<svg[^>]*\bdata-scale="([0-9.]+)"')


def build(source, project):
    svg = source.path.read_bytes()
    found = SCALE.search(svg)
    zoom = found.group(1).decode() if found else "1"

    def render(target):
        result = subprocess.run(["rsvg-convert", "--zoom", zoom, "--format", "png", "--output", str(target),
                                 str(source.path)], capture_output=True, text=True)
        if result.returncode != 0:
            source.fail(1, f"rsvg-convert: {result.stderr.strip()}")

    png = project.cached(["picture", 1, zoom, svg], render)
    project.output(source, source.relative[: -len(".svg")] + ".png", png)
    project.provide(source, "picture", asset_name(source.relative))
