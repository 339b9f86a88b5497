"""Tables of facts: typed columns and rows, written as a JSON list of rows.

    table: Furniture
    columns: {id: int, name: text, icon: picture, place: sound, next: Furniture}
    rows:
      - {id: 1, name: TID_FURNITURE_1, icon: ui/icons/star, place: ui/click, next: 2}

A column is int, float, string or bool, or refers to something: text (a text key), picture, sound, template, or the
name of a table (an id of that table). The first column is the row's id. tables/furniture.table.yaml becomes
tables/furniture.json.
"""
import json

from project import IDENTIFIER, load_yaml

SUFFIXES = [".table.yaml"]
PLAIN = {"int": int, "float": (int, float), "string": str, "bool": bool}
REFERENCES = {"text", "picture", "sound", "template"}


def build(source, project):
    document = load_yaml(source.path)
    if not hasattr(document, "line_of"):
        source.fail(1, "a table has 'table', 'columns' and 'rows'")
    name = document.get("table")
    if not isinstance(name, str) or not IDENTIFIER.match(name):
        source.fail(document.line_of("table"), "'table' names the table")
    columns = document.get("columns")
    if not hasattr(columns, "line_of") or not columns:
        source.fail(document.line_of("columns"), "'columns' maps column names to types")
    id_column = next(iter(columns))
    rows = document.get("rows") or []
    written = []
    for row in rows:
        if not hasattr(row, "line_of"):
            source.fail(getattr(rows, "line", 1), "each row is a mapping of columns")
        for key in row:
            if key not in columns:
                source.fail(row.line_of(key), f"the table {name} has no column '{key}'")
        if id_column not in row:
            source.fail(row.line, f"the row has no '{id_column}'")
        project.provide(source, f"{name} id", str(row[id_column]), row.line_of(id_column))
        for column, kind in columns.items():
            if column not in row:
                continue
            value, line = row[column], row.line_of(column)
            where = f"{name} row {row[id_column]}, column {column}"
            if kind in PLAIN:
                if not isinstance(value, PLAIN[kind]) or (kind != "bool" and isinstance(value, bool)):
                    source.fail(line, f"'{column}' is {kind}, not {value!r}")
            elif kind in REFERENCES:
                if value not in (None, ""):
                    project.refer(source, kind, str(value), line, where)
            elif isinstance(kind, str) and IDENTIFIER.match(kind):
                project.refer(source, f"{kind} id", str(value), line, where)
            else:
                source.fail(columns.line_of(column), f"unknown column type '{kind}'")
        written.append(dict(row))
    project.provide(source, "table", name, document.line_of("table"))
    project.output(source, source.relative[: -len(".table.yaml")] + ".json",
                   json.dumps(written, ensure_ascii=False, indent=1) + "\n")
