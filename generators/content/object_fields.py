"""Lists the component fields that name an object of a template's tree: a path, or a handler as "path:Handler".

    object_fields.py --source src --output build/content-objects.json

Reads the components' descriptions in the code (Describe, Field, Base, REGISTER_COMPONENT) and the members they
describe, and writes {component: {field: "object" or "handler"}}, so that the content build can refuse a template
whose path names nothing, which the game finds out only when it loads the template. The file is left untouched when
the list did not change, so that a change of code alone does not build the content again.
"""
import argparse
import json
import re
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent))

from output import run, write_if_changed  # noqa: E402

DESCRIBE = re.compile(r"void (\w+)::Describe\(Description<\w+>& \w+\)\s*\{(.*?)\n\}", re.S)
FIELD = re.compile(r'\.Field\("(\w+)",\s*&\w+::(\w+)\)')
BASE = re.compile(r"\.Base<(\w+)>\(\)")
REGISTERED = re.compile(r"REGISTER_COMPONENT\((\w+)\)")
CLASS = re.compile(r"^(?:class|struct) (\w+)(?: final)?\s*(?::\s*public ([\w:<>]+))?[^;{]*\{(.*?)^\};", re.S | re.M)
OBJECT_MEMBER = re.compile(r"^\s*(?:std::vector<)?(Handle<[\w:]+>|NamedHandler)>?\s+(\w+)\s*(?:[;={])", re.M)


def read_code(source):
    describes, registered, classes = {}, set(), {}
    for path in sorted(Path(source).glob("**/*")):
        if path.suffix not in (".cpp", ".h"):
            continue
        text = path.read_text(encoding="utf-8")
        for name, body in DESCRIBE.findall(text):
            describes[name] = (FIELD.findall(body), BASE.findall(body))
        registered |= set(REGISTERED.findall(text))
        for name, base, body in CLASS.findall(text):
            members = {member: "handler" if kind == "NamedHandler" else "object"
                       for kind, member in OBJECT_MEMBER.findall(body)}
            classes[name] = (base.rpartition("::")[2].split("<")[0] if base else None, members)
    return describes, registered, classes


def object_fields(name, describes, classes, seen=()):
    """The fields of a class's description that name objects of the tree, by field name."""
    if name in seen:
        return {}
    if name not in describes:
        base = classes.get(name, (None, {}))[0]
        return object_fields(base, describes, classes, (*seen, name)) if base else {}
    fields, bases = describes[name]
    found = {}
    for base in bases:
        found |= object_fields(base, describes, classes, (*seen, name))
    members = {}
    for owner in [name, *bases]:
        while owner:
            members = {**classes.get(owner, (None, {}))[1], **members}
            owner = classes.get(owner, (None, {}))[0]
    for field, member in fields:
        if member in members:
            found[field] = members[member]
    return found


def read_fields(source):
    describes, registered, classes = read_code(source)
    found = {}
    for component in sorted(registered):
        fields = object_fields(component, describes, classes)
        if fields:
            found[component] = dict(sorted(fields.items()))
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True, type=Path)
    parser.add_argument("--output", required=True, type=Path)
    arguments = parser.parse_args()
    write_if_changed(arguments.output, json.dumps(read_fields(arguments.source), indent=1) + "\n")


if __name__ == "__main__":
    run(main)
