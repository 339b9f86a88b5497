"""UI packages and the theme they are drawn from (see generators/ui_packages.py for the package format).

- `ui/theme/Theme.theme.ui` holds the palette, the text styles and the art. Each art line names a drawing
  (`<drawing>.drawing.svg` beside the theme) whose `$slot` colours it fills from the palette; it is rendered at its
  size to the picture `ui/theme/<art>`.
- `ui/packages/<Package>.ui` becomes `ui/packages/<package>.json`, which the widget toolkit adds by name. Its art
  must be the theme's; its parts may use components of the other packages of the folder.

The binding classes are generated from the same sources by the code build (src/uibindings/Generate.cmake).
"""
import subprocess
import tempfile
from pathlib import Path
from string import Template

from output import SourceError

import ui_packages

SUFFIXES = [".ui", ".drawing.svg"]
THEME = "ui/theme/Theme.theme.ui"
# Where the knob of a toggle sits for each side.
KNOB_X = {"left": 32, "right": 80}
# Slots that hold words rather than colours.
WORDS = {"side", "title"}

_packages = {}


def group_folder(source):
    return Path(str(source.path)[: -len(source.relative)])


def theme_of(source):
    path = group_folder(source) / THEME
    if not path.exists():
        source.fail(1, f"a UI package needs the theme {THEME} in its group")
    return ui_packages.Theme(path)


def render_art(theme, name, line, words, folder, project):
    if len(words) < 2:
        raise line.error("art is 'art NAME DRAWING WxH slot=colour...'")
    drawing, size, *slots = words
    source = folder / f"{drawing}.drawing.svg"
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

    def render(target):
        with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False, encoding="utf-8") as filled:
            filled.write(svg)
        try:
            # An argument list, no shell.
            result = subprocess.run(["rsvg-convert", "-w", str(width), "-h", str(height), "-f", "png", "-o",
                                     str(target), filled.name], capture_output=True, text=True)
        finally:
            Path(filled.name).unlink()
        if result.returncode != 0:
            raise line.error(f"{drawing} does not render: {result.stderr.strip()}")

    return project.cached(["ui-art", 1, width, height, svg], render)


def build(source, project):
    name = source.path.name
    if name.endswith(".drawing.svg"):
        # Drawings are templates for the theme's art, not pictures of their own.
        return
    if name.endswith(".theme.ui"):
        theme = ui_packages.Theme(source.path)
        for art, (line, words) in theme.art.items():
            picture = render_art(theme, art, line, words, source.path.parent, project)
            project.output(source, f"ui/theme/{art}.png", picture)
            project.provide(source, "picture", f"ui/theme/{art}", line.number)
        return
    theme = theme_of(source)
    folder = source.path.parent
    try:
        packages = {}
        for path in sorted(folder.glob("*.ui")):
            if not path.name.endswith(".theme.ui"):
                package = ui_packages.Package(path, theme)
                packages[package.name] = package
        package = packages[Path(name).stem]
        package.build(packages)
    except SourceError:
        raise
    project.output(source, f"ui/packages/{package.name}.json", package.to_json_text())
    project.provide(source, "uipackage", package.name)
