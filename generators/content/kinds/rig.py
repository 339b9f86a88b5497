"""Rigs: bones, slots, skins of pictures and animations, written in YAML and stored as JSON ".rig.json" files.

The form is the rig format of the platform's effects (see RigData); this module checks that every attachment's
picture exists, and leaves the rest to the check made when the game loads the rig:

    pixelsPerUnit: 200
    bones: [{name: root}, {name: wing, parent: root, x: 0.1, y: 0.2}]
    slots: [{name: wing, bone: wing, attachment: wing}]
    skins: {default: {wing: {wing: {picture: effects/bird/wing, pivot: [0.1, 0.5]}}}}
    animations: {wave: {length: 1, bones: {wing: {rotate: [[0, 0], [0.5, 30], [1, 0]]}}}}
"""
import json

from project import load_yaml

SUFFIXES = [".rig.yaml"]


def build(source, project):
    rig = load_yaml(source.path)
    if not hasattr(rig, "line_of"):
        source.fail(1, "a rig is a mapping")
    skins = rig.get("skins") or {}
    if not hasattr(skins, "line_of"):
        source.fail(rig.line_of("skins"), "skins are a mapping of skin, slot and attachment names")
    for skin in skins.values():
        for slot in (skin or {}).values():
            for attachment in (slot or {}).values():
                if hasattr(attachment, "line_of") and "picture" in attachment:
                    project.refer(source, "picture", str(attachment["picture"]), attachment.line_of("picture"))
    project.output(source, source.relative[: -len(".rig.yaml")] + ".rig.json",
                   json.dumps(rig, ensure_ascii=False, separators=(",", ":")) + "\n")
    project.provide(source, "rig", source.relative[: -len(".rig.yaml")].lower())
