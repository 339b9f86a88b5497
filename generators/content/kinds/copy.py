"""Files that go into the bundle as they are: plain texts, JSON data, binary data."""
from project import asset_name

SUFFIXES = [".txt", ".json", ".bytes"]


def build(source, project):
    project.output(source, source.relative, source.path.read_bytes())
    project.provide(source, "file", asset_name(source.relative))
