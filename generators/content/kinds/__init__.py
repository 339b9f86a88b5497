"""The source kinds of the content build, one module each.

A kind module defines SUFFIXES (the file endings it claims) and build(source, project); it may define check(project),
which runs once after every source is read. To add a kind, write the module and add it to ALL below.
"""
from . import config, copy, picture, rig, script, sound, table, template, texts, ui

ALL = [texts, table, config, template, picture, rig, sound, script, copy, ui]


def for_file(name):
    """The kind that claims the longest matching suffix of a file name, or None."""
    name = name.lower()
    best, length = None, 0
    for kind in ALL:
        for suffix in kind.SUFFIXES:
            if name.endswith(suffix) and len(suffix) > length:
                best, length = kind, len(suffix)
    return best
