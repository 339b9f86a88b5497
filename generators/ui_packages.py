"""Reads the UI package sources and writes the built packages and their binding classes.

A package source is indented text, one part per line:

    package Common ec94yjpj
    component CommonWindow gas40 component 720x540 opaque
      controller onebutton single pair
      image bg 0,0 720x540 art=window rel=width,height
      ButtonOne buttonOne 230,420 260x92 title="OK" show=onebutton:0
        when onebutton 1 x=100
      transition appear
        self alpha 0 1 0.2
        self scale 0.8 1 0.35 OutBack

Named parts become fields of the component's binding class; a part named "-" is decoration. Styles, colours and art
come from the theme (Theme.theme.ui), which every package shares. The content build makes the built packages (see
generators/content/kinds/ui.py); this program writes the binding classes.
"""
import argparse
import json
import re
import shlex
from pathlib import Path

from output import SourceError, run, write_if_changed

KINDS = {
    "component": "Container", "button": "Button", "label": "Label", "progress": "ProgressBar", "slider": "Slider",
    "text": "TextField", "richtext": "RichTextField", "input": "TextInput", "graph": "Graph", "image": "Picture",
    "loader": "Loader", "rig": "RigLoader", "group": "Group", "list": "List",
}
COMPONENT_KINDS = {"component", "button", "label", "progress", "slider"}
# Parts that a kind uses itself: a button's title, a bar's fill. They get no field of their own.
OWN_PARTS = {"button": {"title", "icon"}, "label": {"title", "icon"}, "progress": {"bar", "title"},
             "slider": {"bar", "grip", "title"}}
FLAGS = {
    "hidden": ("visible", False), "untouchable": ("touchable", False), "touchable": ("touchable", True),
    "opaque": ("opaque", True), "clip": ("clip", True), "virtual": ("virtual", True), "disabled": ("enabled", False),
    "selected": ("selected", True), "password": ("password", True), "flip": ("flipX", True), "stretch": ("keepAspect", False),
}
# Where the theme's pictures are, as other content refers to them.
ART_FOLDER = "ui/theme/"
NUMBER = re.compile(r"^-?\d+(\.\d+)?$")
POINT = re.compile(r"^-?\d+(\.\d+)?,-?\d+(\.\d+)?$")
SIZE = re.compile(r"^\d+(\.\d+)?x\d+(\.\d+)?$")
RELATIONS = {"left", "right", "center-x", "width", "top", "bottom", "center-y", "height"}
EASES = {"Linear", "InQuad", "OutQuad", "InOutQuad", "OutCubic", "InSine", "OutSine", "InBack", "OutBack", "OutBounce"}


class Line:
    def __init__(self, path, number, indent, words):
        self.path, self.number, self.indent, self.words = path, number, indent, words
        self.children = []

    def error(self, message):
        return SourceError(self.path, self.number, message)


def read_lines(path):
    """The lines of a source as a tree by indentation, comments and blank lines left out."""
    root = Line(path, 0, -1, [])
    stack = [root]
    for number, text in enumerate(Path(path).read_text(encoding="utf-8").splitlines(), 1):
        stripped = text.strip()
        if not stripped or stripped.startswith("#"):
            continue
        indent = len(text) - len(text.lstrip(" "))
        try:
            # A comment is a "#" followed by a space; "#" before a digit or letter is a colour.
            words = shlex.split(re.sub(r"\s+#\s.*$", "", stripped))
        except ValueError as error:
            raise SourceError(path, number, str(error))
        line = Line(path, number, indent, words)
        while stack[-1].indent >= indent:
            stack.pop()
        stack[-1].children.append(line)
        stack.append(line)
    return root


def class_name(component):
    """A component's name as a C++ identifier: "Button+3" is bound by UI_Button_3."""
    return re.sub(r"\W", "_", component)


def number(text):
    value = float(text)
    return int(value) if value.is_integer() else value


def pair(text):
    return [number(part) for part in re.split("[,x]", text)]


# What a part has where its source leaves a property out.
UNSET = {"scale": [1, 1], "alpha": 1, "grayed": False, "touchable": True, "visible": True, "enabled": True}


def designed_value(built, key):
    """The value of a property as the part is designed, before any controller page changes it."""
    placed = {"x": ("at", 0), "y": ("at", 1), "width": ("size", 0), "height": ("size", 1)}
    if key in placed:
        field, index = placed[key]
        return built[field][index] if field in built else None
    if key in built:
        return built[key]
    if key in built.get("style", {}) and key in ("color", "fontSize"):
        return built["style"][key]
    return UNSET.get(key)


class Theme:
    """The palette, text styles and art that every package draws from."""

    def __init__(self, path):
        self.colors, self.styles, self.art = {}, {}, {}
        for line in read_lines(path).children:
            head, *rest = line.words
            if head == "palette":
                for entry in line.children:
                    self.colors[entry.words[0]] = entry.words[1]
            elif head == "style":
                self.styles[rest[0]] = (line, self.options(line, rest[1:]))
            elif head == "art":
                self.art[rest[0]] = (line, rest[1:])
            else:
                raise line.error(f"unknown theme entry '{head}'")
        for name, (line, style) in self.styles.items():
            for key in ("color", "outline"):
                if key in style:
                    style[key] = self.color(line, style[key])

    def options(self, line, words):
        values = {}
        for word in words:
            key, sep, value = word.partition("=")
            if not sep:
                raise line.error(f"'{word}' should be key=value")
            values[key] = number(value) if NUMBER.match(value) else value
        return values

    def color(self, line, text):
        if text.startswith("#"):
            return text
        if text not in self.colors:
            raise line.error(f"unknown colour '{text}'")
        value = self.colors[text]
        return value if value.startswith("#") else self.color(line, value)

    def style(self, line, name):
        if name not in self.styles:
            raise line.error(f"unknown text style '{name}'")
        return dict(self.styles[name][1])

    def check_art(self, line, name):
        if name not in self.art:
            raise line.error(f"unknown art '{name}'")


class Package:
    """One package source: its components read, checked and ready to be written out."""

    def __init__(self, path, theme):
        self.path, self.theme, self.others = path, theme, {}
        root = read_lines(path)
        if not root.children or root.children[0].words[0] != "package" or len(root.children[0].words) != 3:
            raise SourceError(path, 1, "a package starts with 'package NAME ID'")
        _, self.name, self.id = root.children[0].words
        if Path(path).stem != self.name:
            raise root.children[0].error(f"package {self.name} must be in a file named {self.name}.ui")
        if not re.fullmatch(r"[a-z0-9]{8}", self.id):
            raise root.children[0].error("a package id is 8 lower-case letters and digits")
        self.lines = [line for line in root.children[1:]]
        self.components = {}
        for line in self.lines:
            if line.words[0] != "component" or len(line.words) < 4:
                raise line.error("expected 'component NAME ITEM KIND [SIZE] [flags]'")
            name, item, kind = line.words[1:4]
            if name in self.components:
                raise line.error(f"component {name} is declared twice")
            if kind not in COMPONENT_KINDS:
                raise line.error(f"a component is one of {', '.join(sorted(COMPONENT_KINDS))}, not '{kind}'")
            if not re.fullmatch(r"[a-z0-9]{5,8}", item):
                raise line.error("an item id is 5 to 8 lower-case letters and digits")
            exported = "private" not in line.words[4:]
            # An item that shares its id with another keeps its class but leaves the id to the other's.
            registered = "unregistered" not in line.words[4:]
            if registered and any(c["item"] == item and c["registered"] for c in self.components.values()):
                raise line.error(f"item id {item} is used twice")
            self.components[name] = {"line": line, "item": item, "kind": kind, "exported": exported,
                                     "registered": registered, "class": "UI_" + class_name(name)}

    def build(self, packages):
        """Builds every component once all packages are known, so that parts may use another package's."""
        self.others = packages
        for name, component in self.components.items():
            component["built"], component["fields"] = self.build_component(name, component)

    def url(self, component):
        return f"ui://{self.id}{self.components[component]['item']}"

    def build_component(self, name, component):
        line = component["line"]
        built = {"id": component["item"], "kind": component["kind"], "name": name}
        if not component["exported"]:
            built["private"] = True
        if not component["registered"]:
            built["unregistered"] = True
        if component["kind"] == "button":
            built["pivot"] = [0.5, 0.5]
        for word in line.words[4:]:
            if word not in ("private", "unregistered"):
                self.apply_word(line, built, word, component=True)
        controllers, children, transitions = [], [], []
        for part in line.children:
            head = part.words[0]
            if head == "controller":
                if len(part.words) < 3:
                    raise part.error("a controller names itself and its pages")
                controllers.append({"name": part.words[1], "pages": part.words[2:]})
            elif head == "transition":
                transitions.append(part)
            else:
                children.append(part)
        built["controllers"] = controllers
        names = {c["name"]: c for c in controllers}
        built["children"] = []
        seen = {}
        presets = []
        for part in children:
            if part.words[0] == "preset":
                presets.append(part)
                continue
            child = self.build_child(part, names, seen)
            built["children"].append(child)
        for part, child in zip([p for p in children if p.words[0] != "preset"], built["children"]):
            group = child.get("group")
            if group is not None and seen.get(group, {}).get("type") != "Group":
                raise part.error(f"'{group}' is not a group of this component")
        if presets:
            built["presets"] = {part.words[1]: self.build_preset(part, seen) for part in presets}
        built["transitions"] = [self.build_transition(part, seen) for part in transitions]
        own = OWN_PARTS.get(component["kind"], set())
        fields = ([("Controller", c["name"], c["name"]) for c in controllers] +
                  [(seen[n]["type"], n, n) for n in seen if n not in own] +
                  [("Transition", t["name"], t["name"]) for t in built["transitions"]])
        return built, self.name_fields(line, fields, set(seen))

    def name_fields(self, line, fields, children):
        named, result = set(), []
        for group in ("Controller", None, "Transition"):
            for type_name, lookup, _ in fields:
                is_group = type_name in ("Controller", "Transition")
                if (group is None and is_group) or (group is not None and type_name != group):
                    continue
                field = "m_" + lookup.replace(" ", "_")
                if type_name == "Transition" and lookup in children:
                    field += "_2"
                if field in named:
                    raise line.error(f"two parts make the field {field}")
                named.add(field)
                result.append((type_name, field, lookup))
        return result

    def apply_word(self, line, built, word, component=False):
        if word in FLAGS:
            key, value = FLAGS[word]
            built[key] = value
        elif word == "fill" and "kind" in built and built["kind"] != "graph":
            built.setdefault("relations", []).extend(["width", "height"])
        elif word == "center":
            built.setdefault("relations", []).extend(["center-x", "center-y"])
        elif POINT.match(word) and not component:
            built["at"] = pair(word)
        elif SIZE.match(word):
            built["size"] = pair(word)
        elif "=" in word:
            key, _, value = word.partition("=")
            self.apply_option(line, built, key, value)
        else:
            raise line.error(f"unknown word '{word}'")

    def apply_option(self, line, built, key, value):
        theme = self.theme
        if key == "at" or key == "pivot" or key == "scale":
            built[key] = pair(value) if key != "scale" or "," in value else [number(value)] * 2
        elif key == "size":
            built[key] = pair(value)
        elif key == "rel":
            for relation in value.split(","):
                if relation not in RELATIONS:
                    raise line.error(f"unknown relation '{relation}'")
                built.setdefault("relations", []).append(relation)
        elif key == "style":
            built["style"] = {**theme.style(line, value), **built.get("style", {})}
        elif key in ("size-text", "align", "valign", "fit", "font"):
            built.setdefault("style", {})[{"size-text": "size"}.get(key, key)] = number(value) if NUMBER.match(value) else value
        elif key in ("color", "outline") and built.get("kind") in ("text", "richtext", "input"):
            built.setdefault("style", {})[key] = theme.color(line, value)
        elif key == "outlineWidth" and built.get("kind") in ("text", "richtext", "input"):
            built.setdefault("style", {})[key] = number(value)
        elif key in ("fill", "line", "tint", "color"):
            built[key] = theme.color(line, value) if key != "fill" or built.get("kind") == "graph" else value
        elif key == "art":
            theme.check_art(line, value)
            built["art"] = ART_FOLDER + value
        elif key == "slice":
            parts = [number(p) for p in value.split(",")]
            built["slices"] = parts * 4 if len(parts) == 1 else parts
        elif key == "url":
            if not value.startswith("ui://") and value not in theme.art:
                raise line.error(f"unknown art '{value}'")
            built["url"] = value if value.startswith("ui://") else ART_FOLDER + value
        elif key == "poster":
            theme.check_art(line, value)
            built["poster"] = ART_FOLDER + value
        elif key == "icon":
            theme.check_art(line, value)
            built["icon"] = ART_FOLDER + value
        elif key == "item":
            if value not in self.components:
                raise line.error(f"list item {value} is no component of {self.name}")
            built["item"] = self.url(value)
        elif key == "show":
            built.setdefault("_show", []).append(value)
        elif key.startswith("page."):
            built.setdefault("pages", {})[key[5:]] = int(value)
        elif key == "selects":
            controller, _, page = value.partition(":")
            built["selects"] = [controller, int(page)]
        elif key in ("group",):
            built[key] = value
        elif key in ("text", "title", "placeholder"):
            built[key] = value
        elif value in ("true", "false"):
            built[key] = value == "true"
        else:
            built[key] = number(value) if NUMBER.match(value) else value

    def build_child(self, part, controllers, seen):
        words = part.words
        if len(words) < 2:
            raise part.error("a part is 'KIND NAME ...'")
        kind, name = words[0], words[1]
        built = {}
        # A component named like a kind ("list") is written with its package's name; the bare word is the kind.
        own = kind.startswith(self.name + ".") or (kind in self.components and kind not in KINDS)
        kind = kind[len(self.name) + 1:] if kind.startswith(self.name + ".") else kind
        if own:
            if kind not in self.components:
                raise part.error(f"'{kind}' is no component of {self.name}")
            built["component"] = kind
            built["kind"] = self.components[kind]["kind"]
            type_name = self.components[kind]["class"] if self.components[kind]["exported"] else KINDS[built["kind"]]
        elif "." in kind:
            package, _, component = kind.partition(".")
            other = self.others.get(package)
            if not other or component not in other.components:
                raise part.error(f"no component {component} in a package {package}")
            built["component"], built["from"] = component, package
            built["kind"] = other.components[component]["kind"]
            # A child is never typed by another package's class.
            type_name = KINDS[built["kind"]]
        elif kind in KINDS:
            built["kind"] = kind
            type_name = KINDS[kind]
        else:
            raise part.error(f"'{kind}' is neither a kind nor a component of {self.name}")
        if name != "-":
            if name in seen:
                raise part.error(f"a second child named '{name}'")
            built["name"] = name
        if built["kind"] in ("text", "richtext", "input") and "style" not in [w.partition("=")[0] for w in words]:
            built["style"] = self.theme.style(part, "body")
        for word in words[2:]:
            self.apply_word(part, built, word)
        gears = {}
        for show in built.pop("_show", []):
            controller, _, pages = show.partition(":")
            self.check_pages(part, controllers, controller, pages.split(","))
            gears.setdefault(controller, {"controller": controller})["show"] = [int(p) for p in pages.split(",")]
        for when in part.children:
            if when.words[0] != "when" or len(when.words) < 4:
                raise when.error("expected 'when CONTROLLER PAGE key=value...'")
            controller, page = when.words[1], when.words[2]
            self.check_pages(when, controllers, controller, [page])
            gear = gears.setdefault(controller, {"controller": controller})
            pages = len(controllers[controller]["pages"])
            values = {}
            for word in when.words[3:]:
                self.apply_word(when, values, word)
            for key, value in values.items():
                gear.setdefault("set", {}).setdefault(key, [None] * pages)[int(page)] = value
        # A page that a 'when' leaves out shows the part as it is designed, so that going back to it undoes the change.
        for gear in gears.values():
            for key, values in gear.get("set", {}).items():
                designed = designed_value(built, key)
                if designed is not None:
                    values[:] = [designed if value is None else value for value in values]
        if gears:
            built["gears"] = list(gears.values())
        if "selects" in built:
            self.check_pages(part, controllers, built["selects"][0], [str(built["selects"][1])])
        if name != "-":
            seen[name] = {"type": type_name, "kind": built["kind"]}
        return built

    def build_preset(self, part, seen):
        """Texts that a window shows by default in one of its uses: 'preset NAME child=text...'."""
        if len(part.words) < 3:
            raise part.error("a preset is 'preset NAME CHILD=TEXT...'")
        texts = {}
        for word in part.words[2:]:
            child, sep, text = word.partition("=")
            if not sep or child not in seen:
                raise part.error(f"no child '{child}' for the preset to write")
            texts[child] = text
        return texts

    def check_pages(self, line, controllers, controller, pages):
        if controller not in controllers:
            raise line.error(f"no controller '{controller}' in this component")
        count = len(controllers[controller]["pages"])
        for page in pages:
            if not page.isdigit() or int(page) >= count:
                raise line.error(f"controller '{controller}' has no page {page}")

    def build_transition(self, part, seen):
        if len(part.words) != 2:
            raise part.error("a transition is 'transition NAME'")
        tracks = []
        for track in part.children:
            words = track.words
            if len(words) < 4:
                raise track.error("a track is 'TARGET PROPERTY FROM TO [SECONDS] [EASE] [at=START]'")
            target, prop, start, end = words[:4]
            if target != "self" and target not in seen:
                raise track.error(f"no child '{target}' to animate")
            built = {"target": "" if target == "self" else target, "property": prop}
            if start != "-":
                built["from"] = number(start) if NUMBER.match(start) else start
            built["to"] = number(end) if NUMBER.match(end) else end
            for word in words[4:]:
                if NUMBER.match(word):
                    built["duration"] = number(word)
                elif word in EASES:
                    built["ease"] = word
                elif word.startswith("at="):
                    built["start"] = number(word[3:])
                else:
                    raise track.error(f"unknown word '{word}' in a track")
            tracks.append(built)
        return {"name": part.words[1], "tracks": tracks}

    def to_json(self):
        return {"name": self.name, "id": self.id,
                "components": {name: c["built"] for name, c in self.components.items()}}

    def to_json_text(self):
        return json.dumps(self.to_json(), indent=1, ensure_ascii=False) + "\n"

    def header(self, source):
        out = [f"// Made from {source} by the UI package generator.", "#pragma once", "",
               '#include "platform/widgets/Controls.h"', '#include "platform/widgets/List.h"',
               '#include "platform/widgets/Packages.h"', "", "#include <memory>", "", f"namespace {self.name} {{", ""]
        exported = {n: c for n, c in self.components.items() if c["exported"]}
        for component in exported.values():
            out.append(f"class {component['class']};")
        out.append("")
        for name, component in exported.items():
            base, cls = KINDS[component["kind"]], component["class"]
            out += [f"class {cls} : public {base} {{", "public:",
                    f'    static constexpr const char* URL = "{self.url(name)}";', "",
                    "    // Nothing when the package has not been added.",
                    f"    static std::unique_ptr<{cls}> CreateInstance();",
                    "    void ConstructFromDescription(const Json& description) override;", ""]
            for type_name, field, _ in component["fields"]:
                out.append(f"    Handle<{type_name}> {field};")
            out += ["};", ""]
        out += [f"class {self.name}Binder {{", "public:", "    // Registers every component of the package with the toolkit.",
                "    static void BindAll();", "};", "", f"}} // namespace {self.name}", ""]
        return "\n".join(out)

    def source(self, source):
        out = [f"// Made from {source} by the UI package generator.", f'#include "uibindings/{self.name}.h"', "",
               f"namespace {self.name} {{", ""]
        exported = {n: c for n, c in self.components.items() if c["exported"]}
        for name, component in exported.items():
            base, cls = KINDS[component["kind"]], component["class"]
            out += [f"std::unique_ptr<{cls}> {cls}::CreateInstance() {{",
                    f'    return Service<Packages>().CreateAs<{cls}>("{self.name}", "{name}");', "}", "",
                    f"void {cls}::ConstructFromDescription(const Json& description) {{",
                    f"    {base}::ConstructFromDescription(description);"]
            for type_name, field, lookup in component["fields"]:
                if type_name == "Controller":
                    out.append(f'    {field} = GetController("{lookup}");')
                elif type_name == "Transition":
                    out.append(f'    {field} = GetTransition("{lookup}");')
                else:
                    out.append(f'    {field} = GetChildAs<{type_name}>("{lookup}");')
            out += ["}", ""]
        out += [f"void {self.name}Binder::BindAll() {{", "    Packages& packages = Service<Packages>();"]
        for component in sorted(exported.values(), key=lambda component: component["item"]):
            if component["registered"]:
                out.append(f"    packages.Register<{component['class']}>({component['class']}::URL);")
        out += ["}", "", f"}} // namespace {self.name}", ""]
        return "\n".join(out)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--theme", required=True)
    parser.add_argument("--code", required=True, help="folder for the binding classes")
    parser.add_argument("sources", nargs="+")
    args = parser.parse_args()
    theme = Theme(args.theme)
    packages = {}
    for source in args.sources:
        package = Package(source, theme)
        packages[package.name] = package
    for source, package in zip(args.sources, packages.values()):
        package.build(packages)
        write_if_changed(Path(args.code) / f"{package.name}.h", package.header(source))
        write_if_changed(Path(args.code) / f"{package.name}.cpp", package.source(source))


if __name__ == "__main__":
    run(main)
