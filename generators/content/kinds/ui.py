"""UI packages and the theme they are drawn from (see generators/ui_packages.py for the package format).

- `ui/theme/Theme.theme.ui` holds the palette, the text styles and the art. Each art line names a drawing
  (`<drawing>.drawing.svg` beside the theme) whose `$slot` colours it fills from the palette; it is rendered at its
  size to the picture `ui/theme/<art>`.
- `ui/packages/<Package>.ui` becomes `ui/packages/<package>.json`, which the widget toolkit adds by name. Its art
  must be the theme's; its parts may use components of the other packages of the folder.
- `ui/packages/Designed.words.yaml` gives the words that the packages show as designed in the other six languages,
  keyed by the English text:

      "Play": {chs: "开始", kr: "플레이", jp: "プレイ", es: "Jugar", pt: "Jogar", tr: "Oyna"}

  Each package then carries a language branch per language ("branches": {"jp": {component: ...}}) holding its
  components with their words replaced, which the toolkit prefers once the player's language is chosen. Words with
  fewer than two letters in a row ("x100", "2X") and text keys (presets name keys that the code looks up) are not
  translated. After all sources are read, the build lists every designed text that lacks a language and fails.

The binding classes are generated from the same sources by the code build (src/uibindings/Generate.cmake).
"""
import json
import re
import subprocess
import tempfile
from pathlib import Path
from string import Template

from output import SourceError
from project import Source, load_yaml

import ui_packages

SUFFIXES = [".ui", ".drawing.svg", ".words.yaml"]
WORDS_FILE = "ui/packages/Designed.words.yaml"
# The languages a package is translated into; English is what it is designed in.
BRANCHES = ["chs", "kr", "jp", "es", "pt", "tr"]
# A text needs words when it holds a word: two letters in a row.
WORDY = re.compile(r"[^\W\d_]{2}")
THEME = "ui/theme/Theme.theme.ui"
# Where the knob of a toggle sits for each side.
KNOB_X = {"left": 32, "right": 80}
# Slots that hold words rather than colours.
WORDS = {"side", "title"}

_packages = {}
_words = {}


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
    if name.endswith(".words.yaml"):
        # Read here for its faults; the packages take their words from it.
        words_of(source)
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
    packages = packages_of(folder, theme)
    package = packages[Path(name).stem]
    package.build(packages)
    built = package.to_json()
    branches = translate(package, words_of(source), project)
    if branches:
        built["branches"] = branches
    project.output(source, f"ui/packages/{package.name}.json", json.dumps(built, indent=1, ensure_ascii=False) + "\n")
    project.provide(source, "uipackage", package.name)
    for component in package.components:
        project.provide(source, "uicomponent", f"{package.name}/{component}")
    refer_preset_texts(source, project)


PRESET = re.compile(r"^\s*preset\s+(\S+)\s+(.*)$")
PRESET_TEXT = re.compile(r'(\w+)=("[^"]*"|\S+)')


def refer_preset_texts(source, project):
    """A preset's texts are text keys, which the code shows in the player's language."""
    for number, text in enumerate(source.path.read_text(encoding="utf-8").splitlines(), 1):
        found = PRESET.match(text)
        for child, key in PRESET_TEXT.findall(found.group(2)) if found else []:
            if key.strip('"'):
                project.refer(source, "text", key.strip('"'), number,
                              f"package {source.path.stem}, preset {found.group(1)}, {child}")


def packages_of(folder, theme):
    """The packages of a folder, read once: each may use the others' components."""
    if folder not in _packages:
        _packages[folder] = {}
        for path in sorted(folder.glob("*.ui")):
            if not path.name.endswith(".theme.ui"):
                package = ui_packages.Package(path, theme)
                _packages[folder][package.name] = package
    return _packages[folder]


def read_words(source):
    """The designed words by English text, each with its six other languages."""
    document = load_yaml(source.path) or {}
    if not hasattr(document, "line_of"):
        source.fail(1, "the designed words map English texts to their words by language")
    words = {}
    for english, languages in document.items():
        line = document.line_of(english)
        if not isinstance(languages, dict):
            source.fail(line, f"'{english}' needs its words by language")
        unknown = sorted(set(map(str, languages)) - set(BRANCHES))
        if unknown:
            source.fail(line, f"'{english}' has words in unknown languages: {', '.join(unknown)}")
        lacking = [language for language in BRANCHES
                   if not isinstance(languages.get(language), str) or not languages[language].strip()]
        if lacking:
            source.fail(line, f"'{english}' lacks {', '.join(lacking)}")
        words[str(english)] = {language: str(languages[language]) for language in BRANCHES}
    return words


def words_of(source):
    """The words file of the source's group, read once."""
    path = group_folder(source) / WORDS_FILE
    if path not in _words:
        _words[path] = read_words(Source(path, WORDS_FILE, source.group)) if path.exists() else {}
    return _words[path]


def translate(package, words, project):
    """The package's components with their designed words in each language, where the words change anything."""
    branches = {language: {} for language in BRANCHES}
    for name, component in package.components.items():
        line = component["line"]

        def replace(value, language):
            if isinstance(value, dict):
                return {key: replace_text(key, item, language) for key, item in value.items()}
            if isinstance(value, list):
                return [replace(item, language) for item in value]
            return value

        def replace_text(key, value, language):
            if key in ("text", "title", "placeholder") and isinstance(value, str):
                return word_for(value, language)
            if key in ("text", "title", "placeholder") and isinstance(value, list):
                # A controller's pages may each set their own words.
                return [word_for(item, language) if isinstance(item, str) else item for item in value]
            if key == "presets":
                # Presets name text keys, which the code looks up in the player's language.
                return value
            return replace(value, language)

        def word_for(text, language):
            if not WORDY.search(text):
                return text
            # Designed words come first: a package's text is shown as it stands, even where the same English word is
            # also a text key that code looks up (such as "Cancel").
            found = words.get(text)
            if found is not None:
                return found[language]
            if not project.has("text", text):
                note_untranslated(project, package.path, line.number, text)
            return text

        for language in BRANCHES:
            translated = replace(component["built"], language)
            if translated != component["built"]:
                branches[language][name] = translated
    return {language: components for language, components in branches.items() if components}


def note_untranslated(project, path, line, text):
    if not hasattr(project, "undesigned_words"):
        project.undesigned_words = {}
    project.undesigned_words.setdefault(text, (path, line))


def check(project):
    missing = getattr(project, "undesigned_words", {})
    if missing:
        listing = "; ".join(f"'{text}' ({Path(path).name}:{line})" for text, (path, line) in missing.items())
        path, line = next(iter(missing.values()))
        raise SourceError(path, line, f"{len(missing)} designed text(s) lack words in {WORDS_FILE}: {listing}")
