"""Every asset and template that the code names by a whole path ships in the built content. The content build holds
each reference of the content to something that exists, but it does not read the code: a template, picture or window
that only the code names would be missing without a word, and its effect, picture or window would not show.

A path counts when it is written whole as a string, with or without "Assets/Arts/" in front, and begins with a folder
of the bundles; paths that the code completes at run time (a folder with a name added, "popup_" and a popup type,
"{0}" and a number, a name followed by more) are left to the tables and the tests of the features that complete them. The platform names no
content of the game and is not read. Like the game, the check ignores case and the file's extension, and a folder
counts when something ships in it.

    code_asset_paths.py SOURCE_DIR CONTENT_DIR
"""
import re
import sys
import zipfile
from pathlib import Path

ROOT = Path(sys.argv[1])
CONTENT = Path(sys.argv[2])
ART = "assets/arts/"
# A string without placeholders that holds at least one slash, and whether text is added to it before or after.
LITERAL = re.compile(r'(\+\s*)?"([A-Za-z0-9_.-]+(?:/[A-Za-z0-9_. -]+)+)"(\s*\+)?')
# Paths that the code holds but does not load, and why.
NOT_LOADED = {
    "tile/GamePrefabs/Match3/M3AppearItem": "a constant of the board that nothing reads",
    "Assets/Arts/prefabs/audio/BaseAudio": "the audio manager makes its sources itself",
    "Dialogs/Tile_Editor_Map_Board": "the level editor builds its board itself when the bundles have none",
}


def shipped():
    """The names in the built bundles, below the art root, in lower case."""
    names = set()
    for bundle in sorted(CONTENT.glob("*.zip")):
        with zipfile.ZipFile(bundle) as archive:
            names |= {name.lower()[len(ART):] for name in archive.namelist() if name.lower().startswith(ART)}
    return names


def ships(path, names, folders):
    return path in names or path in folders or any(name.startswith(path + ".") for name in names)


def named_paths(top_folders):
    """Each whole path the code names below a folder of the bundles, with the first file and line naming it."""
    named = {}
    for source in sorted(ROOT.glob("src/**/*")):
        if source.suffix not in (".cpp", ".h") or source.relative_to(ROOT).parts[1] == "platform":
            continue
        for number, line in enumerate(source.read_text(encoding="utf-8").splitlines(), 1):
            stripped = line.lstrip()
            if stripped.startswith(("//", "*", "/*", "#include")):
                continue
            for before, literal, after in LITERAL.findall(line):
                if before or after or literal in NOT_LOADED:
                    continue
                path = literal.lower()
                path = path[len(ART):] if path.startswith(ART) else path
                if path.endswith(("/", "_")) or path.split("/")[0] not in top_folders:
                    continue
                named.setdefault(literal, (path, f"{source.relative_to(ROOT)}:{number}"))
    return named


def main():
    names = shipped()
    folders = {"/".join(name.split("/")[:depth]) for name in names for depth in range(1, name.count("/") + 1)}
    top_folders = {folder for folder in folders if "/" not in folder}
    named = named_paths(top_folders)
    if len(names) < 500 or len(named) < 30:
        sys.exit(f"read {len(names)} shipped assets and {len(named)} paths in the code: the sources or the built "
                 "content were not found")
    missing = sorted((where, literal) for literal, (path, where) in named.items() if not ships(path, names, folders))
    for where, literal in missing:
        print(f"{where}: the content has no {literal}")
    sys.exit(1 if missing else 0)


main()
