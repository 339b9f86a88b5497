"""Builds the authored content into versioned bundle groups.

    build.py --source content --output build/content --cache build/content-cache [--schema src/schema]
             [--objects build/content-objects.json]

Reads the group list (groups.yaml), hands every file of each group's folder to the source kind that claims its
suffix (kinds/), checks every reference between sources, and writes per group a zip bundle and a manifest, plus the
list of groups. Files whose contents did not change are left untouched. A fault in a source fails the build with its
file and line. The config tables are encoded by the schema's .proto files, found under --schema; --objects lists
the component fields whose paths the templates must hold (object_fields.py).
"""
import argparse
import hashlib
import io
import json
import sys
import zipfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent))
sys.path.insert(0, str(Path(__file__).resolve().parent))

import kinds  # noqa: E402
from output import SourceError, run, write_if_changed  # noqa: E402
from project import IDENTIFIER, GroupBuild, Project, Source, load_yaml  # noqa: E402

# A fixed time for every entry, so that equal contents give equal bundles.
ZIP_TIME = (1980, 1, 1, 0, 0, 0)


def read_groups(source_root):
    path = source_root / "groups.yaml"
    document = load_yaml(path)
    if not isinstance(document, dict) or not isinstance(document.get("groups"), list):
        raise SourceError(path, 1, "expected a list under 'groups'")
    groups = []
    for order, entry in enumerate(document["groups"]):
        line = getattr(entry, "line", 1)
        if not isinstance(entry, dict) or not IDENTIFIER.match(str(entry.get("name", ""))):
            raise SourceError(path, line, "each group needs a name made of letters and digits")
        version = entry.get("version")
        if not isinstance(version, int) or version < 1:
            raise SourceError(path, entry.line_of("version"), "a group's version is a whole number from 1")
        folder = source_root / str(entry.get("folder", entry["name"].lower()))
        if not folder.is_dir():
            raise SourceError(path, entry.line_of("folder"), f"no folder {folder}")
        if any(group.name == entry["name"] for group, _ in groups):
            raise SourceError(path, line, f"the group '{entry['name']}' is listed twice")
        groups.append((GroupBuild(entry["name"], version, order), folder))
    return groups


def zip_bytes(files):
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", zipfile.ZIP_DEFLATED) as archive:
        for path in sorted(files):
            info = zipfile.ZipInfo(path, ZIP_TIME)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = 0o644 << 16
            archive.writestr(info, files[path])
    return buffer.getvalue()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True, type=Path)
    parser.add_argument("--output", required=True, type=Path)
    parser.add_argument("--cache", required=True, type=Path)
    parser.add_argument("--stamp", type=Path)
    parser.add_argument("--schema", type=Path)
    parser.add_argument("--objects", type=Path, help="the component fields that name objects (object_fields.py)")
    arguments = parser.parse_args()

    project = Project(arguments.cache)
    project.schema_dir = arguments.schema
    if arguments.objects:
        project.object_fields = json.loads(arguments.objects.read_text(encoding="utf-8"))
    groups = read_groups(arguments.source)
    project.groups = [group for group, _ in groups]
    for kind in kinds.ALL:
        if hasattr(kind, "check"):
            project.checkers.append(kind.check)

    for group, folder in groups:
        for path in sorted(p for p in folder.rglob("*") if p.is_file()):
            relative = path.relative_to(folder).as_posix()
            if path.name.startswith(".") or path.name.endswith("~"):
                continue
            kind = kinds.for_file(path.name)
            if kind is None:
                raise SourceError(path, 1, "no source kind builds this file; see docs/content.md")
            kind.build(Source(path, relative, group.name), project)
    project.check()

    names = []
    for group in project.groups:
        bundle = zip_bytes(group.files)
        bundle_name = f"{group.name.lower()}.zip"
        manifest = {"group": group.name, "version": group.version,
                    "bundles": [{"file": bundle_name, "size": len(bundle),
                                 "sha256": hashlib.sha256(bundle).hexdigest()}]}
        write_if_changed(arguments.output / bundle_name, bundle)
        write_if_changed(arguments.output / f"{group.name}.manifest.json", json.dumps(manifest, indent=1) + "\n")
        names.append(group.name)
    write_if_changed(arguments.output / "groups.json", json.dumps(names) + "\n")
    if arguments.stamp:
        arguments.stamp.parent.mkdir(parents=True, exist_ok=True)
        arguments.stamp.touch()


if __name__ == "__main__":
    run(main)
