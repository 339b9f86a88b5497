"""Scene-object templates, written in YAML in the platform's tree form and stored as JSON ".prefab" files.

References to other content are strings with a prefix, anywhere in the tree: "text:TID_OK", "picture:ui/icons/star",
"sound:ui/click", "template:ui/button". The "art" of a UI image names a picture without the prefix, in full:
"ui/theme/window". A template may extend another with "extends: ui/button". Children that a class binds by name are
listed under "bind", as paths in the tree, and must exist:

    name: ConfirmPopup
    bind: {ok: panel/ok, title: panel/title}
    children:
      - name: panel
        children: [{name: ok}, {name: title}]
"""
import json

from project import asset_name, load_yaml

SUFFIXES = [".template.yaml"]
PREFIXES = ("text", "picture", "sound", "template")


def _walk(value, line, visit):
    if isinstance(value, dict):
        for key, child in value.items():
            _walk(child, value.line_of(key) if hasattr(value, "line_of") else line, visit)
    elif isinstance(value, list):
        for child in value:
            _walk(child, getattr(child, "line", line), visit)
    elif isinstance(value, str):
        visit(value, line)


def _walk_art(value, line, visit):
    if isinstance(value, dict):
        for key, child in value.items():
            at = value.line_of(key) if hasattr(value, "line_of") else line
            if key == "art" and isinstance(child, str) and child:
                visit(child, at)
            else:
                _walk_art(child, at, visit)
    elif isinstance(value, list):
        for child in value:
            _walk_art(child, getattr(child, "line", line), visit)


def _has_child(node, path):
    for step in path.split("/"):
        children = node.get("children") or [] if isinstance(node, dict) else []
        node = next((child for child in children if isinstance(child, dict) and child.get("name") == step), None)
        if node is None:
            return False
    return True


def build(source, project):
    tree = load_yaml(source.path)
    if not hasattr(tree, "line_of"):
        source.fail(1, "a template is a mapping")

    def visit(text, line):
        prefix, _, name = text.partition(":")
        if prefix in PREFIXES and name:
            project.refer(source, prefix, name, line)

    _walk(tree, tree.line, visit)
    _walk_art(tree, tree.line, lambda name, line: project.refer(source, "picture", name, line))
    if "extends" in tree:
        project.refer(source, "template", str(tree["extends"]), tree.line_of("extends"))
    bind = tree.pop("bind", {}) or {}
    for field, path in bind.items():
        if not _has_child(tree, str(path)):
            source.fail(bind.line_of(field), f"the bound child '{path}' of '{field}' is not in the template")
    project.provide(source, "template", asset_name(source.relative))
    project.output(source, source.relative[: -len(".template.yaml")] + ".prefab",
                   json.dumps(tree, ensure_ascii=False, indent=1) + "\n")
