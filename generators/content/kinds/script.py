"""Lua scripts, stored as text assets named by module with ".lua.txt"."""
from project import asset_name

SUFFIXES = [".lua"]


def build(source, project):
    text = source.path.read_text(encoding="utf-8")
    project.output(source, source.relative + ".txt", text)
    project.provide(source, "script", asset_name(source.relative))
