"""What the cells of a config table name, as its `references` declare it, column by column.

A column's entry is what its cells name, a kind and the names the game makes of a cell:

    Title: text                                   the cell is a text key
    Icon: "picture {} {}_mini"                    two pictures, the cell and the cell with "_mini"
    LevelFile: "file [levels/]{}"                 "levels/" is put before a cell that does not start with it
    FrRes: "picture share/fg/{}_{language}"       one picture per language of the game
    RoomId: RoomConfig                            a key of another table
    PositionParam: "child {RoomId.BgRes}/prefabs/RoomDialog:{}"
                                                  {Column} is another cell of the row, {Column.Field} a cell of
                                                  the row that the column names in its table, {Column//N} the
                                                  cell divided by N
    TypeParam: "SkinConfig or 0"                  "0" names nothing
    RewardsPoolA.ItemId: "ItemConfig but the last" a field of the column's records; its list's last entry is no
                                                  name

The kinds are text, picture, sound (a sound file), audio (a sound's name in AudioConfig, as the game plays it),
template, file, guide (a tutorial group), step (a tutorial step), child (a template's path, a colon, and the path of
a child in it) and the table classes. An entry may choose by another column, whose value (or, for a list, the value at
the same place) is matched against each case, "*" matching any:

    NextEventParam: {by: NextEventType, "1": StoryConfig, "2": guide, "3": "template Dialogs/{}"}

or give what an empty cell stands for: {names: "template {}", empty: "template rooms/room{Id//10000}/{Id}"}.

Every `ItemId` of an item record (Common.Item) names an ItemConfig key unless the table says otherwise.
"""
import fnmatch
import re
from dataclasses import dataclass

# Namespaces other than table keys, as a column's entry names them.
KINDS = {"text", "picture", "sound", "audio", "template", "file", "guide", "step", "child"}
LANGUAGES = ["en", "chs", "kr", "jp", "es", "pt", "tr"]
# Suffixes that a cell may carry and the game's loading leaves out, by kind.
SUFFIXES = {"picture": (".png", ".jpg"), "template": (".prefab",)}
ITEM_RECORD = "Common.Item"
PLACEHOLDER = re.compile(r"\{(\w+)?(?:\.(\w+))?(?://(\d+))?\}")
OPTIONAL_PREFIX = re.compile(r"\[([^\]]*)\]\{\}")


@dataclass
class Names:
    """One kind of name and the forms that make names of a cell."""
    namespace: str
    forms: list
    # A cell that names nothing, such as "0".
    allowed: str = None
    # The last entry of the column's list is not a name (a pool's chance).
    but_last: bool = False
    # The table whose key the cell is, for {Column.Field}.
    table: str = None


def parse_names(text, schema, fail):
    words = str(text).split()
    if not words:
        fail("an entry names a kind")
    kind, rest = words[0], words[1:]
    but_last = rest[-3:] == ["but", "the", "last"]
    if but_last:
        rest = rest[:-3]
    allowed = None
    if len(rest) >= 2 and rest[-2] == "or":
        allowed, rest = rest[-1], rest[:-2]
    if kind not in KINDS and schema.table(kind) is None:
        fail(f"a column names a {', '.join(sorted(KINDS))} or table class, not '{kind}'")
    if kind not in KINDS:
        if rest:
            fail("a table key is the cell itself; only other kinds give paths")
        return Names(f"{kind} id", ["{}"], allowed, but_last, kind)
    for form in rest:
        for found in PLACEHOLDER.finditer(form):
            if found.group(2) and found.group(3):
                fail(f"'{found.group(0)}' is either a field or a division")
    return Names(kind, rest or ["{}"], allowed, but_last)


@dataclass
class Rule:
    """What one column (or a field of its records) names."""
    path: str
    line: int
    # Names for a full cell; None with `by`.
    names: Names = None
    empty: Names = None
    by: str = None
    cases: dict = None

    def choose(self, chooser):
        """The names for a cell whose `by` column holds `chooser`."""
        if self.by is None:
            return self.names
        for pattern, names in self.cases.items():
            if fnmatch.fnmatchcase(str(chooser), pattern):
                return names
        return None


def parse_rule(path, value, line, schema, fail):
    def failing(message):
        fail(line, message)

    if isinstance(value, dict) and "by" in value:
        cases = {str(case): parse_names(spec, schema, failing) for case, spec in value.items() if case != "by"}
        return Rule(path, line, by=str(value["by"]), cases=cases)
    if isinstance(value, dict):
        unknown = set(value) - {"names", "empty"}
        if unknown or "names" not in value:
            failing("an entry is a kind, {by: COLUMN, CASE: kind...} or {names: kind, empty: kind}")
        empty = parse_names(value["empty"], schema, failing) if "empty" in value else None
        return Rule(path, line, names=parse_names(value["names"], schema, failing), empty=empty)
    return Rule(path, line, names=parse_names(value, schema, failing))


def item_paths(schema, message, prefix=""):
    """The paths of every ItemId held in item records of the message's fields."""
    paths = []
    for field in message.field:
        if field.type_name.lstrip(".") == ITEM_RECORD:
            paths.append(f"{prefix}{field.name}.ItemId")
        elif field.type_name and field.type_name.lstrip(".") in schema.messages:
            nested = schema.messages[field.type_name.lstrip(".")]
            if nested is not message:
                paths += item_paths(schema, nested, f"{prefix}{field.name}.")
    return paths


def cells(row, path):
    """(value, line, place) of each cell at a path in the row; `place` is the index in the column's list."""
    column, _, rest = path.partition(".")
    value = row.get(column)
    line = row.line_of(column)
    items = list(enumerate(value)) if isinstance(value, list) else [(None, value)]
    found = []
    for place, item in items:
        found += [(cell, at, place) for cell, at in _walk(item, rest, getattr(item, "line", line))]
    return found, (len(value) if isinstance(value, list) else None)


def _walk(value, path, line):
    if not path:
        return [(value, line)]
    if isinstance(value, list):
        return [found for item in value for found in _walk(item, path, getattr(item, "line", line))]
    if not hasattr(value, "line_of"):
        return []
    field, _, rest = path.partition(".")
    return _walk(value.get(field), rest, value.line_of(field))


def expand(form, cell, row, lookup):
    """The names a form makes of a cell, or [] where a cell of another row that it needs is missing."""
    found = OPTIONAL_PREFIX.search(form)
    if found:
        prefix = found.group(1)
        form = form[: found.start()] + ("{}" if cell.startswith(prefix) else prefix + "{}") + form[found.end():]
    names = [form.replace("{language}", language) for language in LANGUAGES] if "{language}" in form else [form]
    results = []
    for name in names:
        missing = False

        def fill(match):
            nonlocal missing
            column, field, divisor = match.groups()
            if column is None:
                return cell
            value = row.get(column)
            if field:
                value = lookup(column, value, field)
            if value is None:
                missing = True
                return ""
            return str(int(value) // int(divisor)) if divisor else str(value)

        result = PLACEHOLDER.sub(fill, name)
        if not missing:
            results.append(result)
    return results


def is_derived(form):
    """Whether a form takes a cell of another table's row."""
    return any(found.group(2) for found in PLACEHOLDER.finditer(form))


def strip_suffix(namespace, name):
    for suffix in SUFFIXES.get(namespace, ()):
        if name.lower().endswith(suffix):
            return name[: -len(suffix)]
    return name
