"""Builds small content folders that each refer to something missing, and expects the build to name file and line."""
import json
import subprocess
import sys
import tempfile
import zipfile
from pathlib import Path

BUILD = sys.argv[1]
# Config tables are encoded by the game's schema.
SCHEMA = Path(BUILD).resolve().parents[2] / "src" / "schema"

GROUPS = """groups:
  - {name: Base, version: 1, folder: base}
  - {name: Room1, version: 1, folder: room1}
"""
# Every text carries the game's seven languages.
SEVEN = "chs: OK, kr: OK, jp: OK, es: OK, pt: OK, tr: OK"
GOOD = {
    "base/texts/t.texts.yaml": "TID_OK: {en: OK, " + SEVEN + "}\n",
    "base/tables/items.table.yaml": "table: Items\ncolumns: {id: int}\nrows:\n  - {id: 1}\n",
}
# The smallest theme that a UI package can be drawn from.
THEME = "palette\n  ink #4a3424\nstyle body size=20 color=ink\n"

# Each case: the file to add, its text, and the error expected on which line.
CASES = [
    ("base/tables/a.table.yaml", "table: A\ncolumns: {id: int, name: text}\nrows:\n  - {id: 1, name: TID_OK}\n"
     "  - {id: 2, name: TID_GONE}\n", 5, "unknown text 'TID_GONE'"),
    ("base/tables/b.table.yaml", "table: B\ncolumns: {id: int, icon: picture}\nrows:\n  - {id: 1, icon: ui/none}\n",
     4, "B row 1, column icon: unknown picture 'ui/none'"),
    ("base/tables/c.table.yaml", "table: C\ncolumns: {id: int, click: sound}\nrows:\n  - {id: 1,\n     click: ui/no}\n",
     5, "unknown sound 'ui/no'"),
    ("base/tables/d.table.yaml", "table: D\ncolumns: {id: int, item: Items}\nrows:\n  - {id: 1, item: 7}\n",
     4, "unknown Items id '7'"),
    ("base/ui/w.template.yaml", "name: W\nchildren:\n  - name: a\n    tag: \"template:ui/missing\"\n",
     4, "unknown template 'ui/missing'"),
    # A UI image names its picture in full; a short name draws nothing.
    ("base/ui/i.template.yaml", "name: I\nchildren:\n  - name: panel\n    components:\n      UiImage: {art: window}\n",
     5, "unknown picture 'window'"),
    ("base/ui/v.template.yaml", "name: V\nbind:\n  ok: panel/ok\nchildren:\n  - name: panel\n", 3,
     "the bound child 'panel/ok'"),
    # UI packages draw on their group's theme.
    ("base/ui/theme/Theme.theme.ui", THEME, None, None),
    ("base/ui/packages/P.ui", "package P abcd1234\ncomponent W w1nd0w component 100x100\n  Ghost g 0,0\n", 3,
     "neither a kind nor a component"),
    ("base/ui/packages/Q.ui", "package Q abcd1235\ncomponent W w1nd0w component 100x100\n  image i 0,0 art=none\n",
     3, "unknown art 'none'"),
    # A designed word needs its six other languages.
    ("base/ui/packages/H.ui", "package H abcd1236\ncomponent W w1nd0w component 100x100\n  text t 0,0 text=Hello\n",
     2, "lack words in ui/packages/Designed.words.yaml: 'Hello'"),
    ("base/ui/packages/Designed.words.yaml", "Hello: {chs: 你好, kr: 안녕, jp: こんにちは}\n", 1, "'Hello' lacks es, pt, tr"),
    ("base/effects/r.rig.yaml", "bones: [{name: root}]\nslots: [{name: s, bone: root}]\nskins:\n  default:\n"
     "    s:\n      a: {picture: effects/none}\n", 6, "unknown picture 'effects/none'"),
    # Base is loaded before Room1, so it may not use Room1's texts.
    ("room1/texts/r.texts.yaml", "TID_ROOM: {en: Room, " + SEVEN + "}\n", None, None),
    ("base/tables/e.table.yaml", "table: E\ncolumns: {id: int, name: text}\nrows:\n  - {id: 1, name: TID_ROOM}\n",
     4, "is in a later group"),
    ("base/texts/u.texts.yaml", "TID_A: {en: A, " + SEVEN + "}\nTID_B: {en: B, chs: B}\n", 2,
     "TID_B (kr, jp, es, pt, tr)"),
    # A config table's picture cell names its table, row, column and path; a column's paths put the cell in them.
    ("base/tables/s.config.yaml", "table: IapStoreConfig\nreferences: {IconRes: picture}\nrows:\n"
     "  - {Id: 3, IconRes: ui/shop/gone}\n", 4, "IapStoreConfig row 3, column IconRes: unknown picture 'ui/shop/gone'"),
    ("base/ui/icons/room.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'/>\n", None, None),
    ("base/tables/r.config.yaml", "table: RoomConfig\nreferences: {Icon: \"picture {} {}_mini\"}\nrows:\n"
     "  - {Id: 2, Icon: ui/icons/room}\n", 4, "RoomConfig row 2, column Icon: unknown picture 'ui/icons/room_mini'"),
    ("base/tables/m.config.yaml", "table: M3GoalConfig\nreferences: {Resource: \"picture ui/icons/{}\"}\nrows:\n"
     "  - {Id: COIN, Resource: room.png}\n  - {Id: JAM, Resource: jam}\n", 5,
     "M3GoalConfig row JAM, column Resource: unknown picture 'ui/icons/jam'"),
    ("base/tables/q.config.yaml", "table: DailyQuestConfig\nreferences: {RewardItem1: ItemConfig}\nrows:\n"
     "  - {Id: 1, RewardItem1: 9}\n", 4, "unknown ItemConfig id '9'"),
]


def main():
    failures = 0
    extra = {}
    for relative, text, line, message in CASES:
        if line is None:
            extra[relative] = text
            continue
        with tempfile.TemporaryDirectory() as root:
            root = Path(root)
            for name, contents in {**GOOD, **extra, relative: text, "groups.yaml": GROUPS}.items():
                (root / "content" / name).parent.mkdir(parents=True, exist_ok=True)
                (root / "content" / name).write_text(contents)
            (root / "content" / "room1").mkdir(exist_ok=True)
            schema = ["--schema", SCHEMA] if relative.endswith(".config.yaml") else []
            result = subprocess.run([sys.executable, BUILD, "--source", root / "content", "--output", root / "out",
                                     "--cache", root / "cache", *schema], capture_output=True, text=True)
            expected = f"{root / 'content' / relative}:{line}: error: "
            if result.returncode == 0 or expected not in result.stderr or message not in result.stderr:
                failures += 1
                print(f"{relative}: expected '{expected}...{message}', got status {result.returncode}: "
                      f"{result.stderr.strip()}")
    failures += 0 if branch_is_built() else 1
    sys.exit(1 if failures else 0)


def branch_is_built():
    """A package with words gets a language branch in which its components show them, also where the same English
    word is a text key that code looks up."""
    words = "Hello: {chs: 你好, kr: 안녕, jp: こんにちは, es: Hola, pt: Olá, tr: Merhaba}\n"
    with tempfile.TemporaryDirectory() as root:
        root = Path(root)
        files = {**GOOD, "groups.yaml": GROUPS, "base/ui/theme/Theme.theme.ui": THEME,
                 "base/ui/packages/H.ui": "package H abcd1236\ncomponent W w1nd0w component 100x100\n"
                                          "  text t 0,0 text=Hello\n  text n 0,20 text=x100\n",
                 "base/ui/packages/Designed.words.yaml": words,
                 "base/texts/greeting.texts.yaml":
                     "Hello: {en: Hello, chs: 你好, kr: 안녕, jp: こんにちは, es: Hola, pt: Olá, tr: Merhaba}\n"}
        for name, contents in files.items():
            (root / "content" / name).parent.mkdir(parents=True, exist_ok=True)
            (root / "content" / name).write_text(contents)
        (root / "content" / "room1").mkdir(exist_ok=True)
        result = subprocess.run([sys.executable, BUILD, "--source", root / "content", "--output", root / "out",
                                 "--cache", root / "cache"], capture_output=True, text=True)
        if result.returncode != 0:
            print(f"the package with words did not build: {result.stderr.strip()}")
            return False
        with zipfile.ZipFile(root / "out" / "base.zip") as bundle:
            package = json.loads(bundle.read("assets/arts/ui/packages/h.json"))
        jp = package.get("branches", {}).get("jp", {}).get("W", {})
        texts = [child.get("text") for child in jp.get("children", [])]
        if texts != ["こんにちは", "x100"] or package["components"]["W"]["children"][0]["text"] != "Hello":
            print(f"the Japanese branch shows {texts}")
            return False
    return True


main()
