"""Turns the schema's .proto files into plain record classes with field tables, their writers and readers, and the
dispatch by type key.

    records.py SOURCE_DIR OUTPUT_DIR FILE.proto...

Files are named relative to SOURCE_DIR; records/Common.proto gives schema/records/Common.h and .cpp under OUTPUT_DIR.
Beyond what a .proto file can say, the generator knows these rules of the schema:
- the sections of the save document are the message types of Data.UserData's fields, and each reports the field
  number as its section number;
- in package proto, a message whose name ends in Req derives from BaseServerRequest, one ending in Res from
  BaseServerResponse, and carries the base's fields after its own;
- in package Config, a message whose name ends in Config and that nests a Row is a table, and its Row a table row;
- an enumeration member spelt with its enumeration's name in front (ZElementGroup_BOMB) is the member BOMB;
- a Config message whose fields all hold tables is a bundle, and visits its tables with ForEachTable;
- the rows named in INDEX_READERS read the named list columns by position.
"""
import subprocess
import sys
import tempfile
from pathlib import Path

from google.protobuf import descriptor_pb2

from output import SourceError, run, write_if_changed

FD = descriptor_pb2.FieldDescriptorProto

# The order of the groups in the type-key table.
GROUPS = ["Data", "Common", "Config", "proto"]
ENVELOPES = {"Req": "proto.BaseServerRequest", "Res": "proto.BaseServerResponse"}
SAVE_DOCUMENT = "Data.UserData"
# Sub-records that the constructors create instead of leaving absent; every section of the save document is too.
CREATED_SUB_RECORDS = {"Data.RoomData.operatedFurnitureGroupData", "Data.BalloonData.award"}
# Members declared here and written by hand next to the class.
HAND_WRITTEN = {"proto.BaseServerResponse": ["    // No response carries full state updates.", "    bool HasFullStateUpdates() const;"]}
# List columns of table rows read by position: element idx, or -1 (numbers) or nothing (text) outside the list.
INDEX_READERS = {
    "Config.BoosterConfig.Row": ["ResourceSub"],
    "Config.FurnitureGroupConfig.Row": ["SelectShow", "ShowPriceType", "ShowPriceNum"],
    "Config.GameConfig.Row": ["M3CoinLevelMultiplyGem"],
    "Config.HouseConfig.Row": ["Room"],
    "Config.IapStoreConfig.Row": ["RemoveAdsOrder"],
    "Config.LevelChestConfig.Row": ["ItemId", "ItemNum", "ItemWeight"],
    "Config.M3LevelConfig.Row": ["TutorialLevelFile", "DifficultyMoveReduce"],
    "Config.M3TimesPriceConfig.Row": ["ExtraBooster", "ExtraBoosterNum"],
    "Config.MonthlySignInConfig.Row": ["DayItemId", "DayItemNum"],
    "Config.QuestActivityRewardConfig.Row": ["RewardItem", "RewardItemNum"],
    "Config.StoryConfig.Row": ["Dialog", "NextEventType", "NextEventParam"],
}
HAND_WRITTEN["Config.FurnitureConfig.Row"] = [
    "    // The icon and the art object, or the paths under the room's folder that the furniture's id gives.",
    "    std::string _Icon() const;",
    "    std::string _ArtRes() const;",
]

CPP_RESERVED = {
    "NULL", "alignas", "alignof", "and", "asm", "auto", "bool", "break", "case", "catch", "char", "class", "const",
    "continue", "default", "delete", "do", "double", "else", "enum", "explicit", "export", "extern", "false", "float",
    "for", "friend", "goto", "if", "inline", "int", "long", "mutable", "namespace", "new", "not", "operator", "or",
    "private", "protected", "public", "register", "return", "short", "signed", "sizeof", "static", "struct", "switch",
    "template", "this", "throw", "true", "try", "typedef", "typeid", "typename", "union", "unsigned", "using",
    "virtual", "void", "volatile", "while", "xor", "EOF", "errno", "unix", "linux",
}

SCALARS = {
    FD.TYPE_INT32: ("int32_t", "Int32", " = 0"),
    FD.TYPE_INT64: ("int64_t", "Int64", " = 0"),
    FD.TYPE_BOOL: ("bool", "Bool", " = false"),
    FD.TYPE_FLOAT: ("float", "Float", " = 0"),
}


def identifier(name):
    return name + "_" if name in CPP_RESERVED else name


class Type:
    def __init__(self, proto, file, parent, is_enum):
        self.proto, self.file, self.parent, self.is_enum = proto, file, parent, is_enum
        self.package = file.proto.package
        self.path = (parent.path if parent else []) + [proto.name]
        self.full = ".".join([self.package] + self.path)
        self.cpp = "::" + "::".join([self.package] + [identifier(p) for p in self.path])
        self.depth = len(self.path) - 1
        self.name = proto.name
        self.key = None
        self.nested = []
        self.fields = []
        self.base = None
        self.bases = []
        self.order = None
        self.table = self.row = False
        self.derived = []


class File:
    def __init__(self, proto, relative):
        self.proto, self.relative = proto, relative
        self.stem = str(Path(relative).with_suffix(""))
        self.types = []


class Schema:
    def __init__(self, descriptor_set, wanted):
        self.files = {}
        self.types = {}
        for file_proto in descriptor_set.file:
            if file_proto.name not in wanted:
                continue
            if file_proto.syntax not in ("", "proto2"):
                raise SourceError(file_proto.name, 1, "the schema is written in proto2 syntax")
            if file_proto.package not in GROUPS:
                raise SourceError(file_proto.name, 1, f"package {file_proto.package} is not one of {GROUPS}")
            file = File(file_proto, file_proto.name)
            self.files[file_proto.name] = file
            for enum in file_proto.enum_type:
                file.types.append(self.add(Type(enum, file, None, True)))
            for message in file_proto.message_type:
                file.types.append(self.add_message(message, file, None))
        for type in self.types.values():
            if not type.is_enum:
                type.fields = sorted(type.proto.field, key=lambda f: f.number)
        self.find_bases()
        self.assign_keys()

    def add(self, type):
        self.types[type.full] = type
        return type

    def add_message(self, proto, file, parent):
        type = self.add(Type(proto, file, parent, False))
        for enum in proto.enum_type:
            type.nested.append(self.add(Type(enum, file, type, True)))
        for nested in proto.nested_type:
            if nested.options.map_entry:
                continue
            type.nested.append(self.add_message(nested, file, type))
        type.map_entries = {m.name: m for m in proto.nested_type if m.options.map_entry}
        return type

    def resolve(self, type_name):
        return self.types[type_name.lstrip(".")]

    def find_bases(self):
        document = self.types.get(SAVE_DOCUMENT)
        if document:
            for field in document.fields:
                section = self.resolve(field.type_name)
                section.order = field.number
        for type in self.types.values():
            if type.is_enum:
                continue
            if type.package == "proto" and type.depth == 0:
                base = ENVELOPES.get(type.name[-3:])
                if base and type.full != base:
                    type.base = self.types[base]
                    type.base.derived.append(type)
                    for own in type.fields:
                        if own.number >= 100:
                            raise SourceError(type.file.relative, 1,
                                              f"{type.full}.{own.name}: own fields of a request or response stay below 100")
            if type.package == "Config" and type.depth == 0 and type.name.endswith("Config"):
                row = next((n for n in type.nested if n.name == "Row" and not n.is_enum), None)
                if row:
                    type.table = row.row = True

    def all_fields(self, type):
        """Own fields, then the inherited envelope fields."""
        return type.fields + (type.base.fields if type.base else [])

    def assign_keys(self):
        placed = []

        def place(type):
            if type.key is not None:
                return
            type.key = len(placed)
            placed.append(type)
            if type.is_enum:
                return
            for field in type.fields:
                value = self.map_value(type, field)
                if value is not None and value.type == FD.TYPE_MESSAGE:
                    place(self.resolve(value.type_name))

        for depth in range(3):
            for group in GROUPS:
                members = [t for t in self.types.values() if t.package == group and t.depth == depth]
                bases = [t for t in members if t.derived]
                others = sorted((t for t in members if not t.derived), key=lambda t: t.full)
                for type in bases + others:
                    place(type)
        if any(t.depth > 2 for t in self.types.values()):
            raise SourceError("schema", 1, "classes nest at most two levels deep")
        self.keyed = placed

    def map_value(self, type, field):
        entry = self.map_entry(type, field)
        return entry.field[1] if entry else None

    def map_entry(self, type, field):
        return self.entry_of(field) if field.label == FD.LABEL_REPEATED else None

    def entry_of(self, field):
        if field.type != FD.TYPE_MESSAGE:
            return None
        name = field.type_name.lstrip(".")
        owner, _, entry = name.rpartition(".")
        holder = self.types.get(owner)
        if holder is None or holder.is_enum:
            return None
        return holder.map_entries.get(entry)


def member_name(enum, value):
    prefix = enum.name + "_"
    return value.name[len(prefix):] if value.name.startswith(prefix) else value.name


class Emitter:
    def __init__(self, schema):
        self.schema = schema

    # Types of values and members.

    def value_type(self, field):
        if field.type in SCALARS:
            return SCALARS[field.type][0]
        if field.type == FD.TYPE_STRING:
            return "std::string"
        if field.type == FD.TYPE_BYTES:
            return "std::optional<std::string>"
        if field.type == FD.TYPE_ENUM:
            return self.schema.resolve(field.type_name).cpp
        if field.type == FD.TYPE_MESSAGE:
            return f"Ref<{self.schema.resolve(field.type_name).cpp}>"
        raise SourceError("schema", 1, f"field {field.name}: type {field.type} is not in the schema's kinds")

    def member_type(self, type, field):
        entry = self.schema.entry_of(field) if field.label == FD.LABEL_REPEATED else None
        if entry:
            key, value = entry.field
            if key.type not in (FD.TYPE_INT32, FD.TYPE_INT64, FD.TYPE_STRING, FD.TYPE_BOOL):
                raise SourceError(type.file.relative, 1, f"{type.full}.{field.name}: map keys are numbers or text")
            return f"RecordMap<{self.value_type(key)}, {self.value_type(value)}>"
        if field.label == FD.LABEL_REPEATED:
            if field.type == FD.TYPE_BYTES:
                raise SourceError(type.file.relative, 1, f"{type.full}.{field.name}: lists of bytes are not supported")
            return f"std::vector<{self.value_type(field)}>"
        return self.value_type(field)

    def initializer(self, field):
        if field.label == FD.LABEL_REPEATED:
            return ""
        if field.type in SCALARS:
            return SCALARS[field.type][2]
        if field.type == FD.TYPE_ENUM:
            return "{}"
        return ""

    def kind(self, field):
        return {
            FD.TYPE_INT32: "Int32", FD.TYPE_INT64: "Int64", FD.TYPE_BOOL: "Bool", FD.TYPE_FLOAT: "Float",
            FD.TYPE_STRING: "String", FD.TYPE_BYTES: "Bytes", FD.TYPE_ENUM: "Enum", FD.TYPE_MESSAGE: "Message",
        }[field.type]

    # The header.

    def header(self, file):
        lines = ["#pragma once", "", f"// Generated from {Path(file.relative).name}; edit that file instead.", ""]
        includes = {"platform/base/Ref.h", "schema/serializer/Message.h", "schema/serializer/RecordMap.h"}
        for dependency in file.proto.dependency:
            includes.add(f"schema/{Path(dependency).with_suffix('.h')}")
        types = list(self.walk(file.types))
        if any(t.order for t in types):
            includes.add("schema/records/BaseData.h")
        if any(t.table or t.row for t in types):
            includes.add("schema/tables/BaseTable.h")
        lines += [f'#include "{i}"' for i in sorted(includes)]
        lines += ["", "#include <cstdint>", "#include <optional>", "#include <string>", "#include <vector>", ""]
        lines += ["class Writer;", "class Reader;", ""]
        package = file.proto.package
        lines.append(f"namespace {package} {{")
        lines.append("")
        messages = [t for t in file.types if not t.is_enum]
        for type in messages:
            lines.append(f"struct {type.name};")
        if messages:
            lines.append("")
        for type in file.types:
            lines += self.declare(type, "")
            lines.append("")
        lines.append(f"}} // namespace {package}")
        lines.append("")
        lines.append("namespace BackendSerializer {")
        lines.append("")
        for type in types:
            if type.is_enum:
                lines.append(f"void Write{type.name}({type.cpp} value, Writer& writer);")
            else:
                lines.append(f"void Write{type.name}(const {type.cpp}& record, Writer& writer);")
                lines.append(f"Ref<{type.cpp}> Read{type.name}(Ref<{type.cpp}> record, Reader& reader);")
        lines.append("")
        lines.append("} // namespace BackendSerializer")
        return "\n".join(lines) + "\n"

    def walk(self, types):
        for type in types:
            yield type
            yield from self.walk(type.nested)

    def declare(self, type, indent):
        if type.is_enum:
            lines = [f"{indent}enum class {type.name} : int32_t {{"]
            for value in type.proto.value:
                lines.append(f"{indent}    {identifier(member_name(type.proto, value))} = {value.number},")
            lines.append(f"{indent}}};")
            if type.parent:
                lines.append(f"{indent}friend const EnumInfo& EnumSchema({type.name});")
            else:
                lines.append(f"const EnumInfo& EnumSchema({type.name});")
            return lines
        if type.base:
            base = type.base.cpp
        elif type.order:
            base = "::Config::BaseData"
        elif type.table:
            base = "::Config::BaseTable"
        elif type.row:
            base = "::Config::BaseRow"
        else:
            base = "Message"
        final = "" if type.derived else " final"
        lines = [f"{indent}struct {type.name}{final} : {base} {{"]
        inner = indent + "    "
        for nested in type.nested:
            lines += self.declare(nested, inner)
            lines.append("")
        lines.append(f"{inner}{type.name}();")
        lines.append(f"{inner}const MessageInfo& Info() const override;")
        lines.append(f"{inner}static const MessageInfo& Schema();")
        if type.order:
            lines.append(f"{inner}int32_t _order() const override;")
        lines += HAND_WRITTEN.get(type.full, [])
        lines += self.index_readers(type)
        lines += self.table_visitor(type)
        if type.fields:
            lines.append("")
        for field in type.fields:
            lines.append(f"{inner}{self.member_type(type, field)} {identifier(field.name)}{self.initializer(field)};")
        lines.append(f"{indent}}};")
        return lines

    def table_visitor(self, type):
        if type.package != "Config" or type.depth != 0 or type.table or not type.fields:
            return []
        tables = [f for f in type.fields if f.type == FD.TYPE_MESSAGE and f.label != FD.LABEL_REPEATED and
                  self.schema.resolve(f.type_name).table]
        if len(tables) != len(type.fields):
            return []
        calls = " ".join(f"visit({identifier(f.name)});" for f in tables)
        return [
            "",
            "    // Calls visit with each table field, present or not, in ascending field number.",
            "    template <class Visit>",
            f"    void ForEachTable(Visit&& visit) {{ {calls} }}",
            "    template <class Visit>",
            f"    void ForEachTable(Visit&& visit) const {{ {calls} }}",
        ]

    def index_readers(self, type):
        columns = INDEX_READERS.get(type.full, [])
        lines = []
        for column in columns:
            field = next((f for f in type.fields if f.name == column), None)
            if field is None or field.label != FD.LABEL_REPEATED or field.type not in (FD.TYPE_INT32, FD.TYPE_STRING):
                raise SourceError(type.file.relative, 1, f"{type.full}.{column}: read by index, so a list of int32 or text")
            result = "int32_t" if field.type == FD.TYPE_INT32 else "std::optional<std::string>"
            lines.append(f"    {result} Get{column}ByIndex(int32_t idx) const;")
        return lines

    # The source.

    def source(self, file):
        lines = [f"// Generated from {Path(file.relative).name}; edit that file instead.", ""]
        lines.append(f'#include "schema/{file.stem}.h"')
        lines.append("")
        lines.append('#include "schema/serializer/Fields.h"')
        lines.append("")
        for type in self.walk(file.types):
            lines += self.define(type)
        return "\n".join(lines) + "\n"

    def define(self, type):
        if type.is_enum:
            members = ", ".join(f'{{"{member_name(type.proto, v)}", {v.number}}}' for v in type.proto.value)
            # Inside the namespace, so that the definition also matches a friend declared in a class.
            lines = [f"namespace {type.package} {{", "", f"const EnumInfo& EnumSchema({type.cpp}) {{"]
            lines.append(f"    static const EnumMember members[] = {{{members}}};")
            lines.append(f'    static const EnumInfo info{{"{type.name}", "{type.full}", members}};')
            lines.append("    return info;")
            lines.append("}")
            lines.append("")
            lines.append(f"}} // namespace {type.package}")
            lines.append("")
            lines.append(f"void BackendSerializer::Write{type.name}({type.cpp} value, Writer& writer) {{")
            lines.append("    wire::WriteScalar(writer, 1, value);")
            lines.append("}")
            lines.append("")
            return lines
        cpp = type.cpp
        lines = []
        created = [f for f in type.fields if f.type == FD.TYPE_MESSAGE and f.label != FD.LABEL_REPEATED and
                   (type.full == SAVE_DOCUMENT or f"{type.full}.{f.name}" in CREATED_SUB_RECORDS)]
        if created:
            inits = ", ".join(f"{identifier(f.name)}(MakeRef<{self.schema.resolve(f.type_name).cpp}>())" for f in created)
            lines.append(f"{cpp}::{type.name}() : {inits} {{}}")
        else:
            lines.append(f"{cpp}::{type.name}() = default;")
        lines.append("")
        lines.append(f"const MessageInfo& {cpp}::Info() const {{")
        lines.append("    return Schema();")
        lines.append("}")
        lines.append("")
        if type.order:
            lines.append(f"int32_t {cpp[2:]}::_order() const {{")
            lines.append(f"    return {type.order};")
            lines.append("}")
            lines.append("")
        fields = self.schema.all_fields(type)
        lines.append(f"const MessageInfo& {cpp}::Schema() {{")
        if fields:
            lines.append("    static const FieldInfo fields[] = {")
            for field in fields:
                lines.append(f"        {self.field_entry(type, field)},")
            lines.append("    };")
        else:
            lines.append("    static const std::span<const FieldInfo> fields;")
        lines.append(f'    static const MessageInfo info{{"{type.name}", "{type.full}", fields,')
        lines.append(f"                                   [] {{ return Ref<Message>(MakeRef<{cpp}>()); }}}};")
        lines.append("    return info;")
        lines.append("}")
        lines.append("")
        lines += self.writer(type, fields)
        lines += self.reader(type, fields)
        return lines

    def field_entry(self, type, field):
        entry = self.schema.entry_of(field) if field.label == FD.LABEL_REPEATED else None
        value = entry.field[1] if entry else field
        key_kind = self.kind(entry.field[0]) if entry else self.kind(field)
        if entry:
            shape = "Map"
        elif field.label == FD.LABEL_REPEATED:
            shape = "Packed" if field.options.packed else "Repeated"
        else:
            shape = "Single"
        message = enumeration = "nullptr"
        if value.type == FD.TYPE_MESSAGE:
            message = f"&{self.schema.resolve(value.type_name).cpp}::Schema"
        if value.type == FD.TYPE_ENUM:
            enum = self.schema.resolve(value.type_name).cpp
            enumeration = f"[]() -> const EnumInfo& {{ return EnumSchema({enum}{{}}); }}"
        member = f"&{type.cpp}::{identifier(field.name)}"
        return (f'{{{field.number}, "{field.name}", FieldKind::{self.kind(value)}, FieldShape::{shape}, '
                f"FieldKind::{key_kind}, {message}, {enumeration}, &wire::GetField<{member}>, "
                f"&wire::SetField<{member}>, &wire::CopyField<{member}>}}")

    def write_sub(self, indent, number, value_expr, message_type):
        return [
            f"{indent}writer.Header({number}, WireType::LengthDelimited);",
            f"{indent}const size_t start = writer.BeginSubItem();",
            f"{indent}BackendSerializer::Write{message_type.name}({value_expr}, writer);",
            f"{indent}writer.EndSubItem(start);",
        ]

    def writer(self, type, fields):
        cpp = type.cpp
        lines = [f"void BackendSerializer::Write{type.name}(const {cpp}& record, Writer& writer) {{"]
        lines.append(f"    wire::CheckClass<{cpp}>(record);")
        for field in fields:
            name, number = "record." + identifier(field.name), field.number
            entry = self.schema.entry_of(field) if field.label == FD.LABEL_REPEATED else None
            if entry:
                key, value = entry.field
                lines.append(f"    for (const auto& [key, value] : {name}) {{")
                lines.append(f"        writer.Header({number}, WireType::LengthDelimited);")
                lines.append("        const size_t entry = writer.BeginSubItem();")
                lines.append("        wire::WriteEntryPart(writer, 1, key);")
                if value.type == FD.TYPE_MESSAGE:
                    lines.append("        if (value) {")
                    lines += self.write_sub("            ", 2, "*value", self.schema.resolve(value.type_name))
                    lines.append("        }")
                else:
                    lines.append("        wire::WriteEntryPart(writer, 2, value);")
                lines.append("        writer.EndSubItem(entry);")
                lines.append("    }")
            elif field.label == FD.LABEL_REPEATED:
                if field.type == FD.TYPE_MESSAGE:
                    lines.append(f"    for (const auto& element : {name}) {{")
                    lines.append("        if (!element)")
                    lines.append(f'            wire::FailAbsentElement("{type.full}.{field.name}");')
                    lines += self.write_sub("        ", number, "*element", self.schema.resolve(field.type_name))
                    lines.append("    }")
                elif field.type == FD.TYPE_STRING:
                    lines.append(f"    wire::WriteTexts(writer, {number}, {name});")
                elif field.options.packed:
                    lines.append(f"    wire::WritePacked(writer, {number}, {name});")
                else:
                    lines.append(f"    wire::WriteUnpacked(writer, {number}, {name});")
            elif field.type == FD.TYPE_MESSAGE:
                lines.append(f"    if ({name}) {{")
                lines += self.write_sub("        ", number, f"*{name}", self.schema.resolve(field.type_name))
                lines.append("    }")
            elif field.type == FD.TYPE_STRING:
                lines.append(f"    wire::WriteText(writer, {number}, {name});")
            elif field.type == FD.TYPE_BYTES:
                lines.append(f"    wire::WriteBytes(writer, {number}, {name});")
            else:
                lines.append(f"    wire::WriteScalar(writer, {number}, {name});")
        lines.append("    writer.Append(record.unknownFields);")
        lines.append("}")
        lines.append("")
        return lines

    def read_sub(self, indent, target, message_type):
        return [
            f"{indent}const Reader::Limit limit = reader.BeginSubItem();",
            f"{indent}{target} = BackendSerializer::Read{message_type.name}({target}, reader);",
            f"{indent}reader.EndSubItem(limit);",
        ]

    def reader(self, type, fields):
        cpp = type.cpp
        lines = [f"Ref<{cpp}> BackendSerializer::Read{type.name}(Ref<{cpp}> record, Reader& reader) {{"]
        lines.append("    while (const int field = reader.ReadFieldHeader()) {")
        lines.append("        if (!record)")
        lines.append(f"            record = MakeRef<{cpp}>();")
        lines.append("        switch (field) {")
        for field in fields:
            name, number = "record->" + identifier(field.name), field.number
            lines.append(f"        case {number}: {{")
            entry = self.schema.entry_of(field) if field.label == FD.LABEL_REPEATED else None
            body = []
            if entry:
                key, value = entry.field
                body.append("do {")
                body.append("    const Reader::Limit entry = reader.BeginSubItem();")
                body.append(f"    {self.value_type(key)} key{self.initializer(key) or '{}'};")
                body.append(f"    {self.value_type(value)} value{self.initializer(value) or '{}'};")
                body.append("    while (const int part = reader.ReadFieldHeader()) {")
                body.append("        if (part == 1) {")
                body.append("            wire::ReadEntryPart(reader, key);")
                body.append("        } else if (part == 2) {")
                if value.type == FD.TYPE_MESSAGE:
                    body += self.read_sub("            ", "value", self.schema.resolve(value.type_name))
                else:
                    body.append("            wire::ReadEntryPart(reader, value);")
                body.append("        } else {")
                body.append("            reader.SkipField();")
                body.append("        }")
                body.append("    }")
                body.append("    reader.EndSubItem(entry);")
                # Records, texts and bytes are moved into the map; numbers and enumerations are copied.
                moved = value.type in (FD.TYPE_MESSAGE, FD.TYPE_STRING, FD.TYPE_BYTES)
                body.append(f"    {name}[key] = {'std::move(value)' if moved else 'value'};")
                body.append(f"}} while (reader.TryFieldHeader({number}));")
            elif field.label == FD.LABEL_REPEATED:
                if field.type == FD.TYPE_MESSAGE:
                    element = self.schema.resolve(field.type_name)
                    body.append("do {")
                    body.append("    const Reader::Limit limit = reader.BeginSubItem();")
                    body.append(f"    {name}.push_back(BackendSerializer::Read{element.name}(Ref<{element.cpp}>(), reader));")
                    body.append("    reader.EndSubItem(limit);")
                    body.append(f"}} while (reader.TryFieldHeader({number}));")
                elif field.type == FD.TYPE_STRING:
                    body.append(f"wire::ReadTexts(reader, {number}, {name});")
                else:
                    body.append(f"wire::ReadScalars(reader, {number}, {name});")
            elif field.type == FD.TYPE_MESSAGE:
                body += self.read_sub("", name, self.schema.resolve(field.type_name))
            elif field.type == FD.TYPE_STRING:
                body.append(f"{name} = reader.ReadString();")
            elif field.type == FD.TYPE_BYTES:
                body.append(f"reader.AppendBytes({name});")
            else:
                body.append(f"wire::ReadScalar(reader, {name});")
            lines += ["            " + line for line in body]
            lines.append("            break;")
            lines.append("        }")
        lines.append("        default:")
        lines.append("            reader.AppendUnknown(record->unknownFields);")
        lines.append("        }")
        lines.append("    }")
        lines.append("    if (!record)")
        lines.append(f"        record = MakeRef<{cpp}>();")
        lines.append("    return record;")
        lines.append("}")
        lines.append("")
        return lines

    # The dispatch by type key.

    def dispatch(self):
        keyed = self.schema.keyed
        lines = ["// Generated from the schema's .proto files; edit those instead.", ""]
        lines.append('#include "schema/serializer/BackendSerializer.h"')
        lines.append("")
        for file in sorted(self.schema.files.values(), key=lambda f: f.stem):
            lines.append(f'#include "schema/{file.stem}.h"')
        lines.append('#include "schema/serializer/Fields.h"')
        lines.append("")
        lines.append("namespace {")
        lines.append("")
        lines.append("template <class T>")
        lines.append("const T& As(const Message& record) {")
        lines.append("    const T* typed = dynamic_cast<const T*>(&record);")
        lines.append("    if (!typed)")
        lines.append('        throw InvalidRecordError("Unexpected sub-type: " + std::string(record.Info().fullName));')
        lines.append("    return *typed;")
        lines.append("}")
        lines.append("")
        lines.append("template <class T>")
        lines.append("Ref<T> As(const Ref<Message>& record) {")
        lines.append("    Ref<T> typed = record.As<T>();")
        lines.append("    if (record && !typed)")
        lines.append('        throw InvalidRecordError("Unexpected sub-type: " + std::string(record->Info().fullName));')
        lines.append("    return typed;")
        lines.append("}")
        lines.append("")
        lines.append("} // namespace")
        lines.append("")
        lines.append("const std::unordered_map<std::type_index, int32_t>& BackendSerializer::knownTypes() {")
        lines.append(f"    static const std::unordered_map<std::type_index, int32_t> keys = [] {{")
        lines.append("        std::unordered_map<std::type_index, int32_t> table;")
        lines.append(f"        table.reserve({len(keyed)});")
        for type in keyed:
            lines.append(f"        table.emplace(typeid({type.cpp}), {type.key});")
        lines.append("        return table;")
        lines.append("    }();")
        lines.append("    return keys;")
        lines.append("}")
        lines.append("")
        lines.append("std::span<const BackendSerializer::KnownClass> BackendSerializer::KnownClasses() {")
        lines.append("    static const KnownClass classes[] = {")
        for type in keyed:
            if type.is_enum:
                lines.append(f"        {{{type.key}, nullptr, []() -> const EnumInfo* {{ return &EnumSchema({type.cpp}{{}}); }}}},")
            else:
                lines.append(f"        {{{type.key}, []() -> const MessageInfo* {{ return &{type.cpp}::Schema(); }}, nullptr}},")
        lines.append("    };")
        lines.append("    return classes;")
        lines.append("}")
        lines.append("")
        lines.append("void BackendSerializer::Serialize(int32_t key, const Message& record, Writer& writer) {")
        lines.append("    switch (key) {")
        for type in keyed:
            if not type.is_enum:
                lines.append(f"    case {type.key}:")
                lines.append(f"        return Write{type.name}(As<{type.cpp}>(record), writer);")
        for type in keyed:
            if type.is_enum:
                lines.append(f"    case {type.key}:")
        lines.append('        throw InvalidRecordError("An enumeration is written with SerializeEnum");')
        lines.append("    default:")
        lines.append("        return;")
        lines.append("    }")
        lines.append("}")
        lines.append("")
        lines.append("Ref<Message> BackendSerializer::Deserialize(int32_t key, Ref<Message> record, Reader& reader) {")
        lines.append("    switch (key) {")
        for type in keyed:
            if not type.is_enum:
                lines.append(f"    case {type.key}:")
                lines.append(f"        return Read{type.name}(As<{type.cpp}>(record), reader);")
        for type in keyed:
            if type.is_enum:
                lines.append(f"    case {type.key}:")
        lines.append('        throw InvalidRecordError("An enumeration is read with DeserializeEnum");')
        lines.append("    default:")
        lines.append("        return nullptr;")
        lines.append("    }")
        lines.append("}")
        lines.append("")
        lines.append("bool BackendSerializer::IsEnumerationKey(int32_t key) {")
        enums = [t.key for t in keyed if t.is_enum]
        lines.append("    switch (key) {")
        for key in enums:
            lines.append(f"    case {key}:")
        lines.append("        return true;")
        lines.append("    default:")
        lines.append("        return false;")
        lines.append("    }")
        lines.append("}")
        return "\n".join(lines) + "\n"

    def descriptors(self, data):
        lines = ["// Generated from the schema's .proto files; edit those instead.", ""]
        lines.append('#include "schema/serializer/BackendSerializer.h"')
        lines.append("")
        lines.append("namespace {")
        lines.append("")
        lines.append("const unsigned char descriptors[] = {")
        for i in range(0, len(data), 24):
            lines.append("    " + ", ".join(f"0x{b:02x}" for b in data[i:i + 24]) + ",")
        lines.append("};")
        lines.append("")
        lines.append("} // namespace")
        lines.append("")
        lines.append("std::string_view BackendSerializer::SchemaDescriptors() {")
        lines.append("    return {reinterpret_cast<const char*>(descriptors), sizeof descriptors};")
        lines.append("}")
        return "\n".join(lines) + "\n"


def augmented(schema, descriptor_set):
    """The descriptors with the envelope fields copied into every request and response, as they are on the wire."""
    result = descriptor_pb2.FileDescriptorSet()
    result.CopyFrom(descriptor_set)
    by_name = {}
    for file in result.file:
        for message in file.message_type:
            by_name[f"{file.package}.{message.name}"] = message
    for type in schema.types.values():
        if type.base:
            target = by_name[type.full]
            for field in type.base.fields:
                target.field.add().CopyFrom(field)
    for file in result.file:
        file.ClearField("source_code_info")
    return result.SerializeToString(deterministic=True)


def main():
    source_dir, output_dir, *protos = sys.argv[1:]
    with tempfile.TemporaryDirectory() as scratch:
        descriptor_path = Path(scratch) / "schema.pb"
        result = subprocess.run(["protoc", f"-I{source_dir}", f"--descriptor_set_out={descriptor_path}",
                                 "--include_imports", *protos], capture_output=True, text=True)
        if result.returncode != 0:
            sys.exit(result.stderr.strip() or "protoc failed")
        descriptor_set = descriptor_pb2.FileDescriptorSet.FromString(descriptor_path.read_bytes())
    schema = Schema(descriptor_set, set(protos))
    emitter = Emitter(schema)
    output = Path(output_dir) / "schema"
    for file in schema.files.values():
        write_if_changed(output / f"{file.stem}.h", emitter.header(file))
        write_if_changed(output / f"{file.stem}.cpp", emitter.source(file))
    write_if_changed(output / "Dispatch.cpp", emitter.dispatch())
    write_if_changed(output / "Descriptors.cpp", emitter.descriptors(augmented(schema, descriptor_set)))


if __name__ == "__main__":
    run(main)
