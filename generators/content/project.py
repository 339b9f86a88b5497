"""The content build's model: sources, what they provide and refer to, and the checks between them."""
import hashlib
import os
import re
from dataclasses import dataclass, field
from pathlib import Path

import yaml

from output import SourceError

BUNDLE_ROOT = "assets/arts/"
# Namespaces that the game loads as assets by path, without regard to case. Every other name (text keys, table keys,
# sound names, guides, children, UI components) is looked up exactly as written.
CASELESS = {"picture", "template", "file", "rig", "script", "sound", "uipackage", "config table", "table"}


def name_key(namespace, name):
    """The form in which a name of that namespace is looked up. A child is named by its template, whose path ignores
    case, a colon and the path of the child in it, which does not."""
    if namespace == "child":
        template, colon, path = name.partition(":")
        return template.lower() + colon + path
    return name.lower() if namespace in CASELESS else name


def asset_name(relative):
    """The name under which other sources refer to a file: its path in the group, lower case, without suffixes."""
    path = Path(relative.lower())
    name = path.name.split(".")[0]
    return str(path.parent / name) if str(path.parent) != "." else name


class Located:
    """Marks values read from YAML with the line they came from."""


class LocatedDict(dict, Located):
    line = 0
    lines = None

    def line_of(self, key):
        return (self.lines or {}).get(key, self.line)


class LocatedList(list, Located):
    line = 0


# The C parser where the system has it: the build reads every source on every run.
class _Loader(getattr(yaml, "CSafeLoader", yaml.SafeLoader)):
    pass


def _mapping(loader, node):
    result = LocatedDict()
    result.line = node.start_mark.line + 1
    result.lines = {}
    loader.flatten_mapping(node)
    for key_node, value_node in node.value:
        key = loader.construct_object(key_node, deep=True)
        result[key] = loader.construct_object(value_node, deep=True)
        result.lines[key] = value_node.start_mark.line + 1
    return result


def _sequence(loader, node):
    result = LocatedList(loader.construct_object(child, deep=True) for child in node.value)
    result.line = node.start_mark.line + 1
    return result


_Loader.add_constructor(yaml.resolver.BaseResolver.DEFAULT_MAPPING_TAG, _mapping)
_Loader.add_constructor(yaml.resolver.BaseResolver.DEFAULT_SEQUENCE_TAG, _sequence)


def load_yaml(path):
    """Reads YAML whose mappings and lists know their lines; a syntax fault is a SourceError."""
    try:
        return yaml.load(Path(path).read_text(encoding="utf-8"), Loader=_Loader)
    except yaml.MarkedYAMLError as error:
        mark = error.problem_mark or error.context_mark
        raise SourceError(path, mark.line + 1 if mark else 1, str(error.problem or error)) from None


@dataclass
class Reference:
    namespace: str
    name: str
    path: Path
    line: int
    # The cell that holds the reference, such as "IapStoreConfig row 1, column IconRes"; empty outside tables.
    where: str = ""
    # Whether the name may be of a later group too: the game reads its config tables once every group is open.
    any_group: bool = False
    # Whether the name is made of another source's name, whose own reference is checked first, so that an error
    # names the cause.
    derived: bool = False

    def describe(self, problem):
        return f"{self.where}: {problem}" if self.where else problem


@dataclass
class Source:
    """One authored file of one group."""
    path: Path
    relative: str
    group: str

    def fail(self, line, message):
        raise SourceError(self.path, line, message)


@dataclass
class GroupBuild:
    name: str
    version: int
    order: int
    # Path in the bundle to bytes.
    files: dict = field(default_factory=dict)


class Project:
    """Everything the sources of all groups provide and refer to, for the checks that run after every source is read."""

    def __init__(self, cache_dir):
        self.cache_dir = Path(cache_dir)
        self.groups = []
        # (namespace, name) to (group order, path, line) of the first source that provides it.
        self.provided = {}
        self.references = []
        self.checkers = []
        self.resolvers = []
        # The folder of the schema's .proto files, which the config tables need.
        self.schema_dir = None

    def output(self, source, relative, data):
        group = self.group(source.group)
        path = BUNDLE_ROOT + relative.lower()
        if path in group.files:
            source.fail(1, f"a second source makes '{path}'")
        group.files[path] = data.encode() if isinstance(data, str) else data

    def provide(self, source, namespace, name, line=1, unique=True):
        """Declares a name; `unique` makes a second one of the same group a fault."""
        key = (namespace, name_key(namespace, name))
        order = self.group(source.group).order
        if unique and key in self.provided and self.provided[key][0] == order:
            first = self.provided[key]
            source.fail(line, f"{namespace} '{name}' is already defined at {first[1]}:{first[2]}")
        self.provided.setdefault(key, (order, source.path, line))

    def refer(self, source, namespace, name, line, where="", any_group=False, derived=False):
        """Notes that the source names something; `where` names the table cell that does, for the error."""
        self.references.append((self.group(source.group).order,
                                Reference(namespace, str(name), source.path, line, where, any_group, derived)))

    def has(self, namespace, name):
        return (namespace, name_key(namespace, str(name))) in self.provided

    def later(self, resolve):
        """Runs `resolve()` once every source is read, before the references are checked: for references whose names
        come from other sources, such as another table's row."""
        self.resolvers.append(resolve)

    def group(self, name):
        return next(group for group in self.groups if group.name == name)

    def cached(self, key_parts, make):
        """Runs a slow tool once per distinct input: `make(path)` writes the result to the path."""
        digest = hashlib.sha256(b"\0".join(part if isinstance(part, bytes) else str(part).encode()
                                           for part in key_parts)).hexdigest()
        path = self.cache_dir / digest[:2] / digest
        if not path.exists():
            path.parent.mkdir(parents=True, exist_ok=True)
            # Builds may share the cache: each writes a file of its own and the last rename wins.
            temporary = path.with_suffix(f".{os.getpid()}.tmp")
            make(temporary)
            temporary.replace(path)
        return path.read_bytes()

    def check(self):
        """A reference must name something of its own group or of an earlier one, which the game has loaded first."""
        for resolve in self.resolvers:
            resolve()
        for order, reference in sorted(self.references, key=lambda entry: entry[1].derived):
            found = self.provided.get((reference.namespace, name_key(reference.namespace, reference.name)))
            if not found:
                raise SourceError(reference.path, reference.line, reference.describe(
                    f"unknown {reference.namespace} '{reference.name}'{self.differs_in_case(reference)}"))
            if found[0] > order and not reference.any_group:
                raise SourceError(reference.path, reference.line, reference.describe(
                    f"{reference.namespace} '{reference.name}' is in a later group ({found[1]})"))
        for checker in self.checkers:
            checker(self)

    def differs_in_case(self, reference):
        """A hint where the missing name is provided in another case, which the game's exact lookups do not find."""
        wanted = reference.name.lower()
        other = next((name for namespace, name in self.provided
                      if namespace == reference.namespace and name.lower() == wanted), None)
        return f" (the content has '{other}'; the game looks it up exactly as written)" if other else ""


IDENTIFIER = re.compile(r"^[A-Za-z_][A-Za-z0-9_]*$")
