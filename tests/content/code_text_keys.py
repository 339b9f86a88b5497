"""Every text key that the code names has its texts. The content build holds each text to all seven languages and
each content reference to a text that exists, but it does not read the code: a key that only a window's code names
would show as the key itself. Keys that the code completes at run time ("TID_FUR_" and a furniture id) are left to
the tables that name them.

    code_text_keys.py SOURCE_DIR
"""
import re
import sys
from pathlib import Path

import yaml

ROOT = Path(sys.argv[1])
# A whole key written as a string in the code.
KEY = re.compile(r'"(TID_[A-Za-z0-9_]*[A-Za-z0-9])"')


def defined_keys():
    keys = set()
    for path in ROOT.glob("content/*/texts/*.texts.yaml"):
        keys |= {str(key) for key in (yaml.safe_load(path.read_text(encoding="utf-8")) or {})}
    for path in ROOT.glob("content/*/tables/config/string.config.yaml"):
        keys |= {str(row["Id"]) for row in yaml.safe_load(path.read_text(encoding="utf-8"))["rows"]}
    return keys


def named_keys():
    """Each key the code names, with the first file and line that names it; comment lines are not read."""
    named = {}
    for path in sorted(ROOT.glob("src/**/*")):
        if path.suffix not in (".cpp", ".h"):
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            if line.lstrip().startswith(("//", "*", "/*")):
                continue
            for key in KEY.findall(line):
                named.setdefault(key, f"{path.relative_to(ROOT)}:{number}")
    return named


def main():
    keys = defined_keys()
    named = named_keys()
    if len(keys) < 100 or len(named) < 100:
        sys.exit(f"read {len(keys)} texts and {len(named)} keys in the code: the sources were not found")
    missing = sorted((where, key) for key, where in named.items() if key not in keys)
    for where, key in missing:
        print(f"{where}: no text for {key}")
    sys.exit(1 if missing else 0)


main()
