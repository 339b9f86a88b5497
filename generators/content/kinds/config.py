"""Config tables: the rows of one table class of the schema (src/schema/tables), by column name.

    table: ItemConfig
    references: {Title: text, Icon: picture}
    server_use: [Icon]
    rows:
      - {Id: 1, Type: coin, Icon: ui/icons/coin, Title: TID_ITEM_COIN}
      - {Id: 2, Type: gem, Reward: [{ItemId: 1, Num: 5}]}

Columns are named exactly as the schema names them; a column left out has its default. Numbers, flags and texts are
written as they are, an enumeration by its member name or number, a record as a mapping of its fields, a list as a
list. The first column is the key and may not repeat; the rows' keys are provided as "<table class> id", exactly as
written, since the game looks its rows up by the exact key.

`references` says which columns, or fields of a column's records ("Rewards.ItemId"), name something else, and the
names that the game makes of a cell: a text, picture, sound, template, file, guide, child of a template or a key of
another table (cell_names.py gives the forms). Every column that the game turns into a name is listed, so that a
cell naming what the content lacks stops the build with its table, row, column and name; every ItemId of an item
record is a key of ItemConfig without being listed. `provides` names columns whose cells other sources name, such as
the sound names that the game plays (`provides: {Resource: audio}`). A file suffix in a cell that the game's loading
leaves out (.png, .prefab) is left out. A name may be of any group, since the game reads the tables once every
group is open: the rooms' tables name the rooms' pictures and templates.

The table is written in the wire form that the game reads, as tables/<group>/<Class>_<group>.bytes, and as JSON,
every column of every row by name, as tables_json/<group>/<Class>_<group>.json.txt; <group> is the group's number in
load order. Every table of the bundle TableConfigs needs exactly one source; an empty table is written as no bytes,
which the game takes for a missing file, so a table without rows names a column in `server_use`.
"""
import json
import math
import struct
import subprocess
import tempfile
from pathlib import Path

from google.protobuf import descriptor_pb2

from output import SourceError
import cell_names
from project import load_yaml

from . import texts

SUFFIXES = [".config.yaml"]
FD = descriptor_pb2.FieldDescriptorProto
BUNDLE = "Config.TableConfigs"
INT32 = (-(1 << 31), (1 << 31) - 1)
INT64 = (-(1 << 63), (1 << 63) - 1)

# The game's text table, whose every key carries all languages, and its row that says which languages exist.
TEXT_TABLE = "StringConfig"
AVAILABILITY_ROW = "TID_LANGUAGE_AVAILABLE"

_schemas = {}


class Schema:
    """The messages and enumerations of the schema's .proto files, by full name."""

    def __init__(self, directory):
        protos = sorted(str(p.relative_to(directory)) for p in Path(directory).rglob("*.proto"))
        with tempfile.TemporaryDirectory() as scratch:
            out = Path(scratch) / "schema.pb"
            result = subprocess.run(["protoc", f"-I{directory}", f"--descriptor_set_out={out}", "--include_imports",
                                     *protos], capture_output=True, text=True)
            if result.returncode != 0:
                raise SourceError(directory, 1, result.stderr.strip() or "protoc failed")
            files = descriptor_pb2.FileDescriptorSet.FromString(out.read_bytes())
        self.messages, self.enums = {}, {}
        for file in files.file:
            self._add(file.package, file.message_type, file.enum_type)
        # Full names of the table classes, in the bundle's field order.
        self.tables = [f.type_name.lstrip(".") for f in self.messages[BUNDLE].field]

    def _add(self, prefix, messages, enums):
        for enum in enums:
            self.enums[f"{prefix}.{enum.name}"] = enum
        for message in messages:
            full = f"{prefix}.{message.name}"
            self.messages[full] = message
            self._add(full, message.nested_type, message.enum_type)

    def table(self, name):
        """The full name of the table class of that name, or None."""
        return next((t for t in self.tables if t.rpartition(".")[2] == name), None)


def schema_of(project):
    directory = getattr(project, "schema_dir", None)
    if directory is None:
        return None
    if directory not in _schemas:
        _schemas[directory] = Schema(directory)
    return _schemas[directory]


# The game's wire rules: scalars always, texts when not empty, records when present, number lists packed and
# written whenever present, text and record lists one field per element.

def varint(value):
    value &= (1 << 64) - 1
    out = bytearray()
    while True:
        byte = value & 0x7F
        value >>= 7
        if value:
            out.append(byte | 0x80)
        else:
            out.append(byte)
            return bytes(out)


def header(number, wire_type):
    return varint(number << 3 | wire_type)


def delimited(number, payload):
    return header(number, 2) + varint(len(payload)) + payload


def float32(value):
    return struct.unpack("<f", struct.pack("<f", value))[0]


def decimal_float32(value):
    """The JSON number of a float column, as the game writes one: a whole number as it is, any other value rounded to
    the fewest significant digits that read back as the same float, so that 0.7 stays 0.7."""
    single = float32(value)
    if math.isfinite(single) and not single.is_integer():
        for digits in range(1, 10):
            number = float(f"{single:.{digits}g}")
            if float32(number) == single:
                return number
    return single


class Encoder:
    def __init__(self, schema, source):
        self.schema, self.source = schema, source

    def fail(self, line, message):
        self.source.fail(line, message)

    def record(self, message, values, line):
        """The record's bytes and its JSON form, from a mapping of field names to YAML values."""
        if values is None:
            values = {}
        if not isinstance(values, dict):
            self.fail(line, f"a {message.name} is a mapping of its columns")
        fields = {f.name: f for f in message.field}
        for name in values:
            if name not in fields:
                self.fail(getattr(values, "line_of", lambda _: line)(name),
                          f"{message.name} has no column '{name}'")
        out, json_form = bytearray(), {}
        for field in sorted(message.field, key=lambda f: f.number):
            at = values.line_of(field.name) if hasattr(values, "line_of") else line
            value = values.get(field.name)
            data, json_value = self.field(field, value, at)
            out += data
            json_form[field.name] = json_value
        return bytes(out), json_form

    def field(self, field, value, line):
        if field.label == FD.LABEL_REPEATED:
            items = [] if value is None else value
            if not isinstance(items, list):
                self.fail(line, f"'{field.name}' is a list")
            if field.type == FD.TYPE_MESSAGE:
                message = self.schema.messages[field.type_name.lstrip(".")]
                parts = [self.record(message, item, getattr(items, "line", line)) for item in items]
                return b"".join(delimited(field.number, data) for data, _ in parts), [j for _, j in parts]
            if field.type == FD.TYPE_STRING:
                texts = [self.text(field, item, line) for item in items]
                return b"".join(delimited(field.number, t.encode()) for t in texts), texts
            scalars = [self.scalar(field, item, line) for item in items]
            return delimited(field.number, b"".join(data for data, _ in scalars)), [j for _, j in scalars]
        if field.type == FD.TYPE_MESSAGE:
            if value is None:
                return b"", None
            data, json_value = self.record(self.schema.messages[field.type_name.lstrip(".")], value, line)
            return delimited(field.number, data), json_value
        if field.type == FD.TYPE_STRING:
            text = self.text(field, value if value is not None else "", line)
            return (delimited(field.number, text.encode()) if text else b""), text
        data, json_value = self.scalar(field, value if value is not None else 0, line)
        wire_type = 5 if field.type == FD.TYPE_FLOAT else 0
        return header(field.number, wire_type) + data, json_value

    def text(self, field, value, line):
        if isinstance(value, bool) or not isinstance(value, (str, int, float)):
            self.fail(line, f"'{field.name}' is text, not {value!r}")
        return str(value)

    def scalar(self, field, value, line):
        """The value's bytes without a header, and its JSON form."""
        if field.type == FD.TYPE_BOOL:
            if value == 0:
                value = False
            if not isinstance(value, bool):
                self.fail(line, f"'{field.name}' is true or false, not {value!r}")
            return varint(int(value)), value
        if field.type == FD.TYPE_FLOAT:
            if isinstance(value, bool) or not isinstance(value, (int, float)):
                self.fail(line, f"'{field.name}' is a number, not {value!r}")
            return struct.pack("<f", value), decimal_float32(value)
        if field.type == FD.TYPE_ENUM:
            return self.member(field, value, line)
        if field.type in (FD.TYPE_INT32, FD.TYPE_INT64):
            low, high = INT32 if field.type == FD.TYPE_INT32 else INT64
            if isinstance(value, bool) or not isinstance(value, int) or not low <= value <= high:
                bits = 32 if field.type == FD.TYPE_INT32 else 64
                self.fail(line, f"'{field.name}' is a whole number of {bits} bits, not {value!r}")
            return varint(value), value
        self.fail(line, f"'{field.name}' is of a kind that tables do not hold")

    def member(self, field, value, line):
        enum = self.schema.enums[field.type_name.lstrip(".")]
        prefix = enum.name + "_"
        members = {(v.name[len(prefix):] if v.name.startswith(prefix) else v.name): v.number for v in enum.value}
        if isinstance(value, str):
            if value not in members:
                self.fail(line, f"'{field.name}' is one of {', '.join(members)}, not '{value}'")
            number = members[value]
        elif isinstance(value, int) and not isinstance(value, bool) and INT32[0] <= value <= INT32[1]:
            number = value
        else:
            self.fail(line, f"'{field.name}' is a member of {enum.name}, not {value!r}")
        name = next((n for n, v in members.items() if v == number), None)
        return varint(number), name if name is not None else number


def build(source, project):
    schema = schema_of(project)
    if schema is None:
        source.fail(1, "config tables need the schema; the build is run with --schema")
    document = load_yaml(source.path)
    if not hasattr(document, "line_of"):
        source.fail(1, "a config table has 'table' and 'rows'")
    name = document.get("table")
    table = schema.table(name) if isinstance(name, str) else None
    if table is None:
        source.fail(document.line_of("table"), f"'table' names a table class of TableConfigs, not {name!r}")
    for key in document:
        if key not in ("table", "references", "provides", "server_use", "rows"):
            source.fail(document.line_of(key), f"a config table has no '{key}'")
    row_type = schema.messages[table + ".Row"]
    columns = {f.name: f for f in row_type.field}
    key_column = min(row_type.field, key=lambda f: f.number)

    rules = read_rules(document, name, columns, row_type, schema, source)
    provides = document.get("provides") or {}
    if provides and not hasattr(provides, "line_of"):
        source.fail(document.line_of("provides"), "'provides' maps columns to the kind of name their cells are")
    for column in provides:
        if column not in columns:
            source.fail(provides.line_of(column), f"{name} has no column '{column}'")

    server_use = document.get("server_use") or []
    if not isinstance(server_use, list) or not all(isinstance(n, str) for n in server_use):
        source.fail(document.line_of("server_use"), "'server_use' is a list of column names")
    for column in server_use:
        if column not in columns:
            source.fail(document.line_of("server_use"), f"{name} has no column '{column}'")

    rows = document.get("rows") or []
    if not isinstance(rows, list):
        source.fail(document.line_of("rows"), "'rows' is a list of rows")
    encoder = Encoder(schema, source)
    out = bytearray()
    for column in server_use:
        out += delimited(1, column.encode())
    json_rows, keys, pending = [], {}, []
    for row in rows:
        line = getattr(row, "line", document.line_of("rows"))
        data, json_row = encoder.record(row_type, row, line)
        key = json_row[key_column.name]
        if key in keys:
            source.fail(line, f"the key {key!r} is already used on line {keys[key]}")
        keys[key] = line
        project.provide(source, f"{name} id", str(key), line)
        if name == TEXT_TABLE and key != AVAILABILITY_ROW:
            # The text table's rows are texts that the game reads at run time, so other content may name them.
            project.provide(source, "text", str(key), line)
            texts.note_missing(project, source.path, line, str(key),
                               {str(column).lower(): value for column, value in row.items()})
        for column, namespace in provides.items():
            value = row.get(column)
            for item in value if isinstance(value, list) else [value]:
                if item not in (None, ""):
                    project.provide(source, str(namespace), str(item), row.line_of(column))
        pending.append((row, json_row, key))
        out += delimited(2, data)
        json_rows.append(json_row)
    if not out:
        source.fail(document.line_of("table"), "an empty table reads as a missing file; name a column in "
                                               "'server_use'")

    project.provide(source, "config table", name, document.line_of("table"))
    project.config_rows = getattr(project, "config_rows", {})
    project.config_rows[name] = {str(json_row[key_column.name]): json_row for json_row in json_rows}
    project.later(lambda: refer_cells(project, source, name, rules, pending))
    group = project.group(source.group).order
    project.output(source, f"tables/{group}/{name}_{group}.bytes", bytes(out))
    project.output(source, f"tables_json/{group}/{name}_{group}.json.txt",
                   json.dumps({"server_use": list(server_use), "rows": json_rows}, ensure_ascii=False, indent=1)
                   + "\n")


def read_rules(document, name, columns, row_type, schema, source):
    """The table's `references`, with the item records' ItemId that it leaves out."""
    references = document.get("references") or {}
    if references and not hasattr(references, "line_of"):
        source.fail(document.line_of("references"), "'references' maps columns to what they name")
    rules = []
    for path, value in references.items():
        column, _, field = str(path).partition(".")
        if column not in columns:
            source.fail(references.line_of(path), f"{name} has no column '{column}'")
        if field and not columns[column].type_name:
            source.fail(references.line_of(path), f"the column {column} holds no records")
        # A column may name several things at once, as a list of entries.
        for entry in value if isinstance(value, list) else [value]:
            rule = cell_names.parse_rule(str(path), entry, references.line_of(path), schema, source.fail)
            if rule.by is not None and rule.by not in columns:
                source.fail(references.line_of(path), f"{name} has no column '{rule.by}' to choose by")
            rules.append(rule)
    for path in cell_names.item_paths(schema, row_type):
        if not any(rule.path == path for rule in rules):
            rules.append(cell_names.Rule(path, document.line_of("table"),
                                         names=cell_names.parse_names("ItemConfig", schema, source.fail)))
    return rules


def refer_cells(project, source, name, rules, pending):
    """Notes every name that the rows' cells make; runs once every table is read, as a cell may name a path that
    another table's row completes."""

    def lookup(column, value, field):
        rule = next((rule for rule in rules if rule.path == column and rule.names), None)
        table = rule.names.table if rule else None
        row = project.config_rows.get(table, {}).get(str(value)) if table else None
        return row.get(field) if row else None

    for row, json_row, key in pending:
        for rule in rules:
            path = rule.path
            found, length = cell_names.cells(row, path)
            chooser = json_row.get(rule.by) if rule.by else None
            for cell, line, place in found:
                if isinstance(chooser, list):
                    names = rule.choose(chooser[place]) if place is not None and place < len(chooser) else None
                else:
                    names = rule.choose(chooser)
                if names is None:
                    continue
                if names.but_last and place is not None and length > 1 and place == length - 1:
                    continue
                if cell in (None, ""):
                    names, cell = rule.empty, ""
                    if names is None or "." in path:
                        continue
                elif names.allowed is not None and str(cell) == names.allowed:
                    continue
                where = f"{name} row {key}, column {path}"
                for form in names.forms:
                    for made in cell_names.expand(form, str(cell), json_row, lookup):
                        made = cell_names.strip_suffix(names.namespace, made)
                        # The game reads its tables once every group is open, so a cell may name what any group has.
                        project.refer(source, names.namespace, made, line, where, any_group=True,
                                      derived=cell_names.is_derived(form))


def check(project):
    """Every table of the bundle has its source."""
    schema = schema_of(project)
    if schema is None:
        return
    bundle = Path(project.schema_dir) / "tables" / "TableConfigs.proto"
    for table in schema.tables:
        name = table.rpartition(".")[2]
        if not project.has("config table", name):
            raise SourceError(bundle, 1, f"no source in content/ builds the table {name}")
