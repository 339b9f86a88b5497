"""Writes the event payload classes of one feature from its list, src/events/<Feature>.events.

A list is plain text, one declaration a line; `#` starts a comment. Indented lines belong to the event above.

    include Framework                  the classes of another list (events/Framework.h)
    use enum Common.ItemType           an enumeration of another feature (32-bit), with its namespace if it has one
    use record Common.Item             a record (a struct), carried as Ref<Common::Item>
    use record Data.LetterData.Letter  a nested record, carried as Ref<Data::LetterData::Letter>; its header comes in
    use row Config.RoomConfig          a row of that config table, carried as Ref<Config::RoomConfig::Row>
    use class ZUserData                any other class of another feature, carried as Ref<ZUserData>
    use object ZRoomView               a scene object or component of another feature, carried as Handle<ZRoomView>
                                       Fields name these types without their namespace.
    namespace GameEvents.Tile          the namespace of what follows; `namespace -` for none
    enum WhereSwitchMusic: game = 0, ad
    event ClearRoomCache               a payload class
        filterId: int                  a field, in declaration order; `= value` is its default when first made
        enum Kind: Reset = 0, LookAt   an enumeration of this class
        create(roomId -> filterId)     its factory; see below

Types: int, uint, long, float, double, bool, string, json, vec2, vec3, ivec3 (whole numbers), rect, date,
sceneobject, object, list<T>, map<K, V>, callback (no arguments), callback(T, ...), callback(T, ...) -> R (one that
answers), the enumerations, records and objects declared above, and Event.Enum for an enumeration of an event
declared earlier in the list.

A class with fields gets `Create` with every field in order, unless it lists factories of its own:
    create(a, b)                       `Create` setting the fields a and b
    create Named(a, b)                 a factory of another name
    create new(a)                      a factory that makes a new object instead of taking the pooled one
    create(x -> field, n: long)        a parameter of another name, or of another type that is converted
    create(a; curveType = Bezier)      after `;`, fields set to a constant (an enumerator or a C++ value)
    create custom(a: string)           declared only: the feature writes its body by hand
    create template(a; b = MakeRef<T>())  a template of one type argument T, written in the header, that may make a T
    create none                        no factory of its own (senders use the inherited Create)
Faults in a list stop the build with its file and line.
"""
import re
import sys
from dataclasses import dataclass, field
from pathlib import Path

from output import SourceError, run, write_if_changed

# Where the config tables and the records are declared, for the rows and nested records that events carry.
TABLES_DIR = Path(__file__).resolve().parent.parent / "src" / "schema" / "tables"
RECORDS_DIR = Path(__file__).resolve().parent.parent / "src" / "schema" / "records"

SCALARS = {
    "int": "int32_t",
    "uint": "uint32_t",
    "long": "int64_t",
    "float": "float",
    "double": "double",
    "bool": "bool",
    "string": "std::string",
    "json": "Json",
    "vec2": "Vec2",
    "vec3": "Vec3",
    "ivec3": "glm::ivec3",
    "rect": "Rect",
    "date": "std::chrono::system_clock::time_point",
    "sceneobject": "Handle<SceneObject>",
    "object": "Handle<Object>",
}
# Types that are copied rather than moved; the enumerations that a list names join them.
PLAIN = {"int32_t", "uint32_t", "int64_t", "float", "double", "bool", "Vec2", "Vec3", "glm::ivec3", "Rect",
         "std::chrono::system_clock::time_point"}
IDENTIFIER = r"[A-Za-z_][A-Za-z_0-9]*"
# Names the C++ compiler reserves or defines, which a list cannot use.
RESERVED = {"NULL", "TRUE", "FALSE", "EOF", "class", "delete", "default", "new", "this", "template", "operator",
            "private", "public", "protected", "register", "union", "namespace", "typename", "auto", "int", "float"}


@dataclass
class Enum:
    name: str
    values: list


@dataclass
class Field:
    name: str
    type: str
    default: str
    line: int


@dataclass
class Factory:
    name: str
    params: list  # (parameter, C++ type, field)
    constants: list  # (field, value)
    fresh: bool
    custom: bool
    line: int
    generic: bool = False


@dataclass
class Event:
    name: str
    namespace: str
    line: int
    fields: list = field(default_factory=list)
    enums: list = field(default_factory=list)
    factories: list = field(default_factory=list)
    own_factories: bool = False


class EventList:
    def __init__(self, path):
        self.path = path
        self.includes = []
        self.foreign = {}  # name -> kind
        self.row_headers = []  # the headers of the tables whose rows are used
        self.enums = []  # (namespace, Enum)
        self.events = []
        self.plain = set(PLAIN)  # the C++ types that factories copy

    def fail(self, line, message):
        raise SourceError(self.path, line, message)

    def table_header(self, name, line):
        """The generated header of the .proto file that declares a config table."""
        declaration = re.compile(rf"^message {re.escape(name)}\s*\{{", re.MULTILINE)
        for proto in sorted(TABLES_DIR.glob("*.proto")):
            if declaration.search(proto.read_text()):
                return f"schema/tables/{proto.stem}.h"
        self.fail(line, f"no config table is named '{name}'")

    def record_header(self, name, line):
        """The generated header of the .proto file that declares a record, for a record nested in it."""
        declaration = re.compile(rf"^message {re.escape(name)}\s*\{{", re.MULTILINE)
        for proto in sorted(RECORDS_DIR.glob("*.proto")):
            if declaration.search(proto.read_text()):
                return f"schema/records/{proto.stem}.h"
        self.fail(line, f"no record is named '{name}'")

    def parse(self):
        namespace = "GameEvents"
        event = None
        known = set()
        for number, raw in enumerate(Path(self.path).read_text(encoding="utf-8").splitlines(), 1):
            text = raw.split("#", 1)[0].rstrip()
            if not text.strip():
                continue
            indented = text[0] in " \t"
            text = text.strip()
            if indented:
                if event is None:
                    self.fail(number, "an indented line outside an event")
                self.parse_member(event, text, number)
                continue
            event = None
            words = text.split()
            if words[0] == "include" and len(words) == 2 and re.fullmatch(IDENTIFIER, words[1]):
                self.includes.append(words[1])
            elif words[0] == "use" and len(words) == 3 and words[1] in ("enum", "record", "row", "class", "object"):
                *space, name = words[2].split(".")
                for part in space + [name]:
                    self.check_name(part, number)
                if name in self.foreign:
                    self.fail(number, f"'{name}' is declared twice")
                self.foreign[name] = (words[1], "::".join(space))
                if words[1] == "row":
                    self.row_headers.append(self.table_header(name, number))
                elif words[1] == "record" and len(space) > 1:
                    self.row_headers.append(self.record_header(space[1], number))
            elif words[0] == "namespace" and len(words) == 2:
                if words[1] != "-" and not re.fullmatch(rf"{IDENTIFIER}(\.{IDENTIFIER})*", words[1]):
                    self.fail(number, f"bad namespace '{words[1]}'")
                namespace = "" if words[1] == "-" else words[1].replace(".", "::")
            elif words[0] == "enum":
                self.enums.append((namespace, self.parse_enum(text[4:], number)))
            elif words[0] == "event" and len(words) == 2:
                self.check_name(words[1], number)
                qualified = f"{namespace}::{words[1]}"
                if qualified in known:
                    self.fail(number, f"event '{words[1]}' is declared twice")
                known.add(qualified)
                event = Event(words[1], namespace, number)
                self.events.append(event)
            else:
                self.fail(number, f"cannot read '{text}'")
        for event in self.events:
            self.resolve(event)
        return self

    def check_name(self, name, number):
        if not re.fullmatch(IDENTIFIER, name) or name in RESERVED:
            self.fail(number, f"'{name}' cannot be a name in C++")

    def parse_enum(self, text, number):
        match = re.fullmatch(rf"\s*({IDENTIFIER})\s*:(.*)", text)
        if not match:
            self.fail(number, "an enumeration reads 'enum Name: first = 0, second, ...'")
        values = []
        for entry in match.group(2).split(","):
            part = re.fullmatch(rf"\s*({IDENTIFIER})\s*(?:=\s*(-?\d+))?\s*", entry)
            if not part:
                self.fail(number, f"bad enumerator '{entry.strip()}'")
            self.check_name(part.group(1), number)
            values.append((part.group(1), part.group(2)))
        if len({name for name, _ in values}) != len(values):
            self.fail(number, f"enumeration '{match.group(1)}' repeats a name")
        return Enum(match.group(1), values)

    def parse_member(self, event, text, number):
        if text.startswith("enum "):
            event.enums.append(self.parse_enum(text[5:], number))
        elif text.startswith("create"):
            event.factories.append(self.parse_factory(text, number))
            event.own_factories = True
        else:
            match = re.fullmatch(rf"({IDENTIFIER})\s*:\s*([^=]+?)\s*(?:=\s*(.+))?", text)
            if not match:
                self.fail(number, f"a field reads 'name: type', not '{text}'")
            self.check_name(match.group(1), number)
            if any(f.name == match.group(1) for f in event.fields):
                self.fail(number, f"field '{match.group(1)}' is declared twice")
            event.fields.append(Field(match.group(1), match.group(2), match.group(3), number))

    def parse_factory(self, text, number):
        if text == "create none":
            return None
        match = re.fullmatch(rf"create(?:\s+(new|custom|template))?(?:\s+({IDENTIFIER}))?\s*\((.*)\)", text)
        if not match:
            self.fail(number, "a factory reads 'create(field, ...)' or 'create Name(field, ...)'")
        params_text, _, constants_text = match.group(3).partition(";")
        params = []
        for entry in filter(None, (part.strip() for part in split_top(params_text))):
            part = re.fullmatch(rf"({IDENTIFIER})\s*(?::\s*(.+?))?\s*(?:->\s*({IDENTIFIER}))?", entry)
            if not part:
                self.fail(number, f"bad factory parameter '{entry}'")
            params.append((part.group(1), part.group(2), part.group(3) or part.group(1)))
        constants = []
        for entry in filter(None, (part.strip() for part in constants_text.split(","))):
            part = re.fullmatch(rf"({IDENTIFIER})\s*=\s*(.+)", entry)
            if not part:
                self.fail(number, f"a constant reads 'field = value', not '{entry}'")
            constants.append((part.group(1), part.group(2)))
        return Factory(match.group(2) or "Create", params, constants, match.group(1) == "new",
                       match.group(1) == "custom", number, match.group(1) == "template")

    def resolve(self, event):
        """Turns the types into C++ and checks what the factories name."""
        local_enums = {e.name for e in event.enums}
        for f in event.fields:
            f.cpp = self.cpp_type(f.type, f.line, local_enums)
        event.factories = [f for f in event.factories if f]
        if event.fields and not event.own_factories:
            event.factories.append(Factory("Create", [(f.name, None, f.name) for f in event.fields], [], False,
                                           False, event.line))
        names = {f.name: f for f in event.fields}
        for factory in event.factories:
            resolved = []
            for param, given, target in factory.params:
                if target not in names:
                    if not factory.custom or given is None:
                        self.fail(factory.line, f"'{event.name}' has no field '{target}'")
                    resolved.append((param, self.cpp_type(given, factory.line, local_enums), None))
                    continue
                cpp = self.cpp_type(given, factory.line, local_enums) if given else names[target].cpp
                resolved.append((param, cpp, target))
            if len({p for p, _, _ in resolved}) != len(resolved):
                self.fail(factory.line, "a factory repeats a parameter")
            for target, _ in factory.constants:
                if target not in names:
                    self.fail(factory.line, f"'{event.name}' has no field '{target}'")
            factory.params = resolved

    def cpp_type(self, text, number, local_enums):
        text = text.strip()
        if text in SCALARS:
            return SCALARS[text]
        if text == "callback":
            return "Action"
        answering = re.fullmatch(r"callback\s*\((.*)\)\s*->\s*(.+)", text)
        if answering:
            args = [self.cpp_type(a, number, local_enums) for a in split_top(answering.group(1))]
            result = self.cpp_type(answering.group(2), number, local_enums)
            return f"Callback<{result}({', '.join(args)})>"
        nested = re.fullmatch(rf"({IDENTIFIER})\.({IDENTIFIER})", text)
        if nested:
            owner = next((e for e in self.events if e.name == nested.group(1)), None)
            if owner is None or owner.line >= number or all(e.name != nested.group(2) for e in owner.enums):
                self.fail(number, f"'{text}' is no enumeration of an event declared above")
            scope = f"{owner.namespace}::" if owner.namespace else "::"
            return self.enumeration(f"{scope}{owner.name}::{nested.group(2)}")
        generic = re.fullmatch(r"(list|map|callback)\s*[<(](.*)[>)]", text)
        if generic:
            kind, inner = generic.groups()
            args = [self.cpp_type(a, number, local_enums) for a in split_top(inner)]
            if kind == "list" and len(args) == 1:
                return f"std::vector<{args[0]}>"
            if kind == "map" and len(args) == 2:
                return f"OrderedMap<{args[0]}, {args[1]}>"
            if kind == "callback" and args:
                return f"Callback<void({', '.join(args)})>"
            self.fail(number, f"bad type '{text}'")
        if text in local_enums or any(e.name == text for _, e in self.enums):
            return self.enumeration(text)
        kind, space = self.foreign.get(text, (None, ""))
        qualified = f"::{space}::{text}" if space else text
        if kind == "enum":
            return self.enumeration(qualified)
        if kind in ("record", "class"):
            return f"Ref<{qualified}>"
        if kind == "row":
            return f"Ref<{qualified}::Row>"
        if kind == "object":
            return f"Handle<{qualified}>"
        self.fail(number, f"unknown type '{text}': declare it with 'use enum', 'use record', 'use row', 'use class' or 'use object'")

    def enumeration(self, cpp):
        """Notes an enumeration's C++ type, which factories copy, and returns it."""
        self.plain.add(cpp)
        return cpp


def split_top(text):
    """Splits at the commas that are not inside brackets."""
    parts, depth, current = [], 0, ""
    for char in text:
        if char in "<(":
            depth += 1
        elif char in ">)" and not (char == ">" and current.endswith("-")):
            depth -= 1
        if char == "," and depth == 0:
            parts.append(current)
            current = ""
        else:
            current += char
    if current.strip():
        parts.append(current)
    return parts


def enum_text(enum, nested):
    entries = ", ".join(f"{n} = {v}" if v is not None else n for n, v in enum.values)
    macro = "NESTED_NAMED_ENUM" if nested else "NAMED_ENUM"
    return f"{macro}({enum.name}, {entries});"


def signature(factory):
    return ", ".join(f"{cpp} {param}" for param, cpp, _ in factory.params)


def write_header(events, feature):
    out = [f"// Written by generators/events.py from src/events/{feature}.events. Edit the list, not this file.",
           "#pragma once", "", '#include "core/ZGameEvent.h"']
    out += [f'#include "events/{name}.h"' for name in events.includes]
    # A nested row class cannot be declared ahead, so the header of its table comes in.
    out += [f'#include "{header}"' for header in sorted(set(events.row_headers))]
    out += ['#include "platform/base/Callback.h"', '#include "platform/base/Geometry.h"',
            '#include "platform/base/Json.h"', '#include "platform/base/NamedEnum.h"',
            '#include "platform/base/OrderedMap.h"', '#include "platform/base/Ref.h"', "",
            "#include <chrono>", "#include <cstdint>", "#include <string>", "#include <vector>", "",
            "class SceneObject;"]
    for name, (kind, space) in sorted(events.foreign.items(), key=lambda item: (item[1][1], item[0])):
        # A nested record cannot be declared ahead either; its header came in above.
        if kind == "row" or (kind == "record" and "::" in space):
            continue
        keyword = {"enum": "enum class", "record": "struct"}.get(kind, "class")
        declaration = f"{keyword} {name}" + (" : int32_t;" if kind == "enum" else ";")
        out.append(f"namespace {space} {{ {declaration} }}" if space else declaration)
    current = None

    def enter(namespace):
        nonlocal current
        if namespace == current:
            return
        if current:
            out.extend(["", f"}} // namespace {current}"])
        current = namespace
        out.append("")
        if namespace:
            out.extend([f"namespace {namespace} {{", ""])

    for namespace, enum in events.enums:
        enter(namespace)
        out.append(enum_text(enum, False))
    for event in events.events:
        enter(event.namespace)
        out.append(f"class {event.name} : public ZGameEventBase<{event.name}> {{")
        out.append("public:")
        for enum in event.enums:
            out.append(f"    {enum_text(enum, True)}")
        out.append(f"    {event.name}();")
        if event.factories:
            out.append("    using ZGameEventBase::Create;")
        types = {f.name: f.cpp for f in event.fields}
        for factory in event.factories:
            if factory.generic:
                out.append("    template <class T>")
                out.append(f"    static EventPtr<{event.name}> {factory.name}({signature(factory)}) {{")
                out.extend(f"    {line}" for line in factory_body(factory, event, events, types))
                out.append("    }")
                continue
            out.append(f"    static EventPtr<{event.name}> {factory.name}({signature(factory)});")
        if event.fields:
            out.append("")
        for f in event.fields:
            default = f" = {qualify(f.default, f.cpp, event)}" if f.default else "{}"
            out.append(f"    {f.cpp} {f.name}{default};")
        out.append("};")
        out.append("")
    if current:
        out.extend([f"}} // namespace {current}"])
    return "\n".join(out).rstrip() + "\n"


def qualify(value, cpp, event):
    """An enumerator given by its bare name is written with its enumeration."""
    if re.fullmatch(IDENTIFIER, value) and value not in ("true", "false", "nullptr") and not cpp.startswith("std"):
        return f"{cpp}::{value}"
    return value


def factory_body(factory, event, events, types):
    """The lines of a factory's body: take the object, set the fields, give it back."""
    take = f"std::make_unique<{event.name}>()" if factory.fresh else "ZGameEventBase::Create()"
    out = [f"    EventPtr<{event.name}> event = {take};"]
    for param, cpp, target in factory.params:
        if cpp != types[target]:
            value = f"{types[target]}({param})"
        else:
            value = param if cpp in events.plain else f"std::move({param})"
        out.append(f"    event->{target} = {value};")
    for target, value in factory.constants:
        out.append(f"    event->{target} = {qualify(value, types[target], event)};")
    out.append("    return event;")
    return out


def write_source(events, feature):
    out = [f"// Written by generators/events.py from src/events/{feature}.events. Edit the list, not this file.",
           f'#include "events/{feature}.h"', ""]
    for event in events.events:
        full = f"{event.namespace}::{event.name}" if event.namespace else event.name
        out.append(f"{full}::{event.name}() = default;")
        out.append("")
        types = {f.name: f.cpp for f in event.fields}
        for factory in event.factories:
            if factory.custom or factory.generic:
                continue
            out.append(f"EventPtr<{full}> {full}::{factory.name}({signature(factory)}) {{")
            out.extend(factory_body(factory, event, events, types))
            out.append("}")
            out.append("")
    return "\n".join(out).rstrip() + "\n"


def main():
    source, target = Path(sys.argv[1]), Path(sys.argv[2])
    feature = source.stem
    events = EventList(str(source)).parse()
    write_if_changed(target / f"{feature}.h", write_header(events, feature))
    write_if_changed(target / f"{feature}.cpp", write_source(events, feature))


if __name__ == "__main__":
    run(main)
