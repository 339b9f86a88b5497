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

Some component fields name things without a prefix (NAMED_FIELDS: a label's text key, a tutorial step's text and
guides, a panel's UI package and component); the fields that the code reads as objects of the tree, a path or a
handler's "path:Handler", must name an object of the template (the build's --objects list); an animation's
playOnStart and playOnEnable, and the fields of CLIP_FIELDS, name one of the object's clips, an animator's states the
clips of the object's animation and states of their own. Every object provides its path as a child, "<template>:<path>", which tables name (a room's
spots). The templates of prefabs/intro/ are the tutorial's guides, by their file's name, and their steps provide
their stepName.
"""
import json

from project import asset_name, load_yaml

SUFFIXES = [".template.yaml"]
PREFIXES = ("text", "picture", "sound", "template")
# Component fields that name something without a prefix: (component, field) to the kind of name. Guides are tutorial
# groups, steps their steps; a list names one of the kind in each entry.
NAMED_FIELDS = {
    ("ZLocalizeLabel", "orgText"): "text",
    ("ZIntroBase", "msgTID"): "text",
    ("ZIntroBase", "passedStory"): "StoryConfig id",
    ("ZIntroBase", "nextFteName"): "guide",
    ("ZIntroBase", "fteNotPassed"): "guide",
    ("ZIntroBase", "ftePassedOr"): "guide",
    ("ZIntroHighlight", "bindIntroSteps"): "step",
    ("ZIntroTargetButton", "bindIntroSteps"): "step",
    ("ZUIPanel", "packageName"): "uipackage",
}
# Component fields that name a clip of the object's own animation.
CLIP_FIELDS = {("ZMainVersionUpdateDialog", "animClose"), ("ZRoomView", "iconShowAnim")}
# The folder of the tutorial groups' templates: each provides its group's name as a guide, and its steps.
GUIDES = "prefabs/intro/"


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


def _nodes(node, path=""):
    """(path, node) of every object of the tree, the root's path empty."""
    yield path, node
    for child in node.get("children") or [] if isinstance(node, dict) else []:
        if isinstance(child, dict) and isinstance(child.get("name"), str):
            yield from _nodes(child, f"{path}/{child['name']}" if path else child["name"])


def refer_fields(source, project, node, where):
    """The names that the object's component fields hold without a prefix; `where` names the object for the error."""
    components = node.get("components") or {}
    if not hasattr(components, "line_of"):
        return
    for component, fields in components.items():
        if not hasattr(fields, "line_of"):
            continue
        for field, value in fields.items():
            namespace = NAMED_FIELDS.get((component, field))
            line = fields.line_of(field)
            for name in value if isinstance(value, list) else [value]:
                if namespace and isinstance(name, str) and name:
                    project.refer(source, namespace, name, line, f"{where}, {component}.{field}")
        panel = fields.get("packageName") if component == "ZUIPanel" else None
        if isinstance(panel, str) and panel and fields.get("componentName"):
            project.refer(source, "uicomponent", f"{panel}/{fields['componentName']}", fields.line_of("componentName"),
                          f"{where}, {component}.componentName")
        if component == "ZIntroBase" and isinstance(fields.get("stepName"), str):
            project.provide(source, "step", fields["stepName"], fields.line_of("stepName"))


def resolve(owner, target):
    """The path from the root of `target` seen from the object at `owner`, as the game finds it ("." is the object
    itself, ".." its parent, a leading "/" the root), or None where it leaves the tree."""
    steps = [] if target.startswith("/") or not owner else owner.split("/")
    for step in target.lstrip("/").split("/"):
        if step == "..":
            if not steps:
                return None
            steps.pop()
        elif step not in (".", ""):
            steps.append(step)
    return "/".join(steps)


def check_objects(source, project, node, path, paths, where):
    """The paths that component fields hold name objects of the tree, as the game resolves them on load."""
    components = node.get("components") or {}
    fields_of = getattr(project, "object_fields", {})
    for component, fields in components.items() if hasattr(components, "line_of") else []:
        kinds = fields_of.get(component, {})
        for field, value in fields.items() if hasattr(fields, "line_of") else []:
            kind = kinds.get(field)
            for target in (value if isinstance(value, list) else [value]) if kind else []:
                if not isinstance(target, str):
                    continue
                at = target.rpartition(":")[0] or "." if kind == "handler" else target
                if resolve(path, at) not in paths:
                    source.fail(fields.line_of(field), f"{where}, {component}.{field}: no object '{at}' in the "
                                                       "template")


def refer_clips(source, node, where):
    """An animation plays clips of its own; an animator's states play the clips of the object's animation and lead to
    states of the same animator."""
    components = node.get("components") or {}
    animation, animator = components.get("Animation"), components.get("Animator")
    clips = (animation.get("clips") or []) if hasattr(animation, "line_of") else []
    names = {clip.get("name") for clip in clips if isinstance(clip, dict)}
    named = [("Animation", field, animation) for field in ("playOnStart", "playOnEnable")]
    named += [(component, field, components.get(component)) for component, field in sorted(CLIP_FIELDS)]
    for component, field, fields in named:
        clip = fields.get(field) if hasattr(fields, "line_of") else None
        if isinstance(clip, str) and clip and clip not in names:
            source.fail(fields.line_of(field), f"{where}, {component}.{field}: no clip '{clip}' in the animation")
    states = (animator.get("states") or []) if hasattr(animator, "line_of") else []
    state_names = {state.get("name") for state in states if isinstance(state, dict)}
    for state in states:
        if not hasattr(state, "line_of"):
            continue
        clip = state.get("clip")
        if isinstance(clip, str) and clip and clip not in names:
            source.fail(state.line_of("clip"), f"{where}, Animator state '{state.get('name')}': no clip '{clip}' in "
                                               "the object's animation")
        for transition in state.get("transitions") or []:
            target = transition.get("to") if hasattr(transition, "line_of") else None
            if isinstance(target, str) and target not in state_names:
                source.fail(transition.line_of("to"), f"{where}, Animator state '{state.get('name')}': no state "
                                                      f"'{target}' to go to")


def build(source, project):
    tree = load_yaml(source.path)
    if not hasattr(tree, "line_of"):
        source.fail(1, "a template is a mapping")
    name = asset_name(source.relative)
    nodes = list(_nodes(tree))
    paths = {path for path, _ in nodes}
    for path, node in nodes:
        if path:
            project.provide(source, "child", f"{name}:{path}", node.line, unique=False)
        where = f"template {name}, object '{path or node.get('name')}'"
        refer_fields(source, project, node, where)
        if "extends" not in tree:
            # An extending template's tree and clips are completed by the one it extends, so they are the game's to
            # check.
            refer_clips(source, node, where)
            check_objects(source, project, node, path, paths, where)
    if name.startswith(GUIDES) and name.count("/") == GUIDES.count("/"):
        project.provide(source, "guide", source.path.name[: -len(".template.yaml")])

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
    project.provide(source, "template", name)
    project.output(source, source.relative[: -len(".template.yaml")] + ".prefab",
                   json.dumps(tree, ensure_ascii=False, indent=1) + "\n")
