"""Breaks the shipped content one edit at a time and expects the build to refuse each edit with one line: the file and
line, the table's row and column or the template's object, and the name that points at nothing. The shipped content
itself builds clean.

    broken_edits.py SOURCE_DIR CACHE_DIR

The cache is the content build's own (build/<preset>/content-cache), so that no picture is drawn again.
"""
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

ROOT = Path(sys.argv[1]).resolve()
CACHE = Path(sys.argv[2]).resolve()
BUILD = ROOT / "generators" / "content" / "build.py"
OBJECTS = ROOT / "generators" / "content" / "object_fields.py"
# Builds run side by side, each in a copy of its own.
WORKERS = 3

T = "base/tables/config/"
INTRO = "base/prefabs/intro/intro_first_sofa_buy.template.yaml"
ROOM = "room1/rooms/room1/prefabs/RoomDialog.template.yaml"
PROMPTS = "base/dialogs/Image_Prompt_Layer.template.yaml"

# Each case: what it breaks, the file, the text replaced (its first occurrence) and its replacement, what the error
# says, and where the error's line is when it is not the replacement's first line: (file, text on that line).
CASES = [
    # Columns that the game turns into names.
    ("a sound", T + "audio.config.yaml", "Resource: ui_open,", "Resource: ui_opem,",
     "AudioConfig row 1, column Resource: unknown sound 'sound/ui_opem'", None),
    ("a furniture template", T + "furniture.config.yaml", "ArtRes: rooms/room1/prefabs/furniture/10102}",
     "ArtRes: rooms/room1/prefabs/furniture/10192}",
     "FurnitureConfig row 10102, column ArtRes: unknown template 'rooms/room1/prefabs/furniture/10192'", None),
    ("a room's folder", T + "room.config.yaml", "BgRes: rooms/room2,", "BgRes: rooms/room7,",
     "RoomConfig row 2, column BgRes: unknown template 'rooms/room7/prefabs/RoomDialog'", None),
    ("an element's view", T + "m3_element.config.yaml", "Resource: jam, Prefab: Jam,", "Resource: jam, Prefab: Jar,",
     "M3ElementConfig row JAM, column Prefab: unknown template 'Match3/Prefabs/Element/Jar'", None),
    ("an element's ground", T + "m3_element.config.yaml", "GroundLayer: JamLayer", "GroundLayer: JarLayer",
     "M3ElementConfig row JAM, column GroundLayer: unknown template 'Match3/Prefabs/Layer/JarLayer'", None),
    ("a daily task's window", T + "daily_quest.config.yaml", "RelevantDialog: Main_Monthly_Login_Dialog",
     "RelevantDialog: Main_Monthly_Logon_Dialog",
     "DailyQuestConfig row 2, column RelevantDialog: unknown template 'Dialogs/Main_Monthly_Logon_Dialog'", None),
    ("a guide named by a story", T + "story.config.yaml", "NextEventParam: [intro_first_sofa_buy]",
     "NextEventParam: [intro_first_sofa_bye]",
     "StoryConfig row new_room_1_2, column NextEventParam: unknown guide 'intro_first_sofa_bye'", None),
    ("a classic level file", T + "m3_level.config.yaml", "LevelFile: levels/m3/level_3,",
     "LevelFile: levels/m3/level_3b,", "M3LevelConfig row 3, column LevelFile: unknown file 'levels/m3/level_3b'",
     None),
    ("a tile layout", T + "level_config.config.yaml", "{Id: 1, Layout: 1,", "{Id: 1, Layout: 1001,",
     "LevelConfigConfig row 1, column Layout: unknown file 'LeveLayout/1001'", None),
    ("a praise", T + "m3_praise.config.yaml", "AniRes: great}", "AniRes: grate}",
     "M3PraiseConfig row 2, column AniRes: unknown child 'dialogs/Image_Prompt_Layer:grate'", None),
    ("a share picture", T + "share.config.yaml", "FrRes: win,", "FrRes: wind,",
     "ShareConfig row m3_win_constant, column FrRes: unknown picture 'share/fg/wind_en'", None),
    ("a furniture group's spot", T + "furniture_group.config.yaml", "PositionParam: rug,", "PositionParam: rugs,",
     "FurnitureGroupConfig row 102, column PositionParam: unknown child 'rooms/room1/prefabs/RoomDialog:rugs'", None),
    # Keys of other tables, also inside records.
    ("an item inside a reward", T + "room.config.yaml", "ProgressRewads: [{ItemId: 1, Num: 150}",
     "ProgressRewads: [{ItemId: 7, Num: 150}",
     "RoomConfig row 2, column ProgressRewads.ItemId: unknown ItemConfig id '7'", None),
    ("a furniture choice", T + "furniture_group.config.yaml", "SelectShow: [10201, 10202, 10203]",
     "SelectShow: [10201, 10202, 10293]", "FurnitureGroupConfig row 102, column SelectShow: unknown FurnitureConfig id "
     "'10293'", None),
    ("a group's earlier group", T + "furniture_group.config.yaml", "PositionParam: rug,",
     "PositionParam: rug, PreFurGroup: [191],",
     "FurnitureGroupConfig row 102, column PreFurGroup: unknown FurnitureGroupConfig id '191'", None),
    ("a story's furniture group", T + "story.config.yaml", 'TriggerPara: "102"', 'TriggerPara: "192"',
     "StoryConfig row furniture_102, column TriggerPara: unknown FurnitureGroupConfig id '192'", None),
    ("an item's furniture", T + "item.config.yaml", 'TypeParam: "10103"', 'TypeParam: "10193"',
     "ItemConfig row 801, column TypeParam: unknown FurnitureConfig id '10193'", None),
    # Names that templates hold without a prefix.
    ("a label's text key", PROMPTS, "orgText: TID_M3_PRAISE_GOOD}", "orgText: TID_M3_PRAISE_GOOF}",
     "template dialogs/image_prompt_layer, object 'good/word', ZLocalizeLabel.orgText: unknown text "
     "'TID_M3_PRAISE_GOOF'", None),
    ("a case-only text key", PROMPTS, "orgText: TID_M3_PRAISE_GOOD}", "orgText: TID_M3_Praise_GOOD}",
     "unknown text 'TID_M3_Praise_GOOD' (the content has 'TID_M3_PRAISE_GOOD'", None),
    ("a guide's text", INTRO, '"msgTID": "TID_INTRO_SOFA_1"', '"msgTID": "TID_INTRO_SOFA_01"',
     "object 'intro_first_sofa_buy_1', ZIntroBase.msgTID: unknown text 'TID_INTRO_SOFA_01'", None),
    ("a guide that must not have passed", INTRO, '"fteNotPassed": ["intro_first_sofa_buy"]',
     '"fteNotPassed": ["intro_first_sofa_bye"]', "ZIntroBase.fteNotPassed: unknown guide 'intro_first_sofa_bye'", None),
    ("a step a button serves", ROOM, "ZIntroHighlight: {bindIntroSteps: [intro_first_sofa_buy_1]}",
     "ZIntroHighlight: {bindIntroSteps: [intro_first_sofa_buy_9]}",
     "object 'sofa/outline_button', ZIntroHighlight.bindIntroSteps: unknown step 'intro_first_sofa_buy_9'", None),
    ("a panel's component", "base/scenes/Main_UI.template.yaml", "componentName: WaitingDialog",
     "componentName: WaitingDialogue", "ZUIPanel.componentName: unknown uicomponent 'Common/WaitingDialogue'", None),
    ("a child that a field names", ROOM, "iconRedPoint: RedPoint}", "iconRedPoint: RedDot}",
     "template rooms/room1/prefabs/roomdialog, object 'RoomDialog', ZRoomView.iconRedPoint: no object 'RedDot'", None),
    ("a clip", "base/match3/effects/fx/fx_chuizi.template.yaml", "playOnEnable: strike,", "playOnEnable: strikes,",
     "Animation.playOnEnable: no clip 'strikes' in the animation", None),
    ("a clip that a field names", "base/dialogs/Main_Compel_Update_Dialog.template.yaml", "{animClose: update_close}",
     "{animClose: update_closed}", "ZMainVersionUpdateDialog.animClose: no clip 'update_closed' in the animation",
     None),
    ("a state", "base/effects/reward_trail.template.yaml", "{trigger: boom, to: Boom}", "{trigger: boom, to: Bloom}",
     "Animator state 'Idle': no state 'Bloom' to go to", None),
    ("a preset's text key", "base/ui/packages/Common.ui", "title=TID_CONFIRM_TITLE", "title=TID_CONFIRM_TITEL",
     "package Common, preset Confirm, title: unknown text 'TID_CONFIRM_TITEL'", None),
    # The case of a sound's name, which the game plays by its name in the audio table.
    ("a case-only sound name", T + "audio.config.yaml", "Resource: word_great,", "Resource: Word_great,",
     "M3PraiseConfig row 2, column AniRes: unknown audio 'word_great' (the content has 'Word_great'",
     (T + "m3_praise.config.yaml", "AniRes: great}")),
    ("a placeholder that one language changes", "base/texts/homedialogs.texts.yaml", 'jp: "{0}/{1}日"',
     'jp: "{0}/{0}日"', "the jp text of TID_CODE_MONTH_REWARD_PROCESS has the placeholders {0} where English has "
     "{0}, {1}", None),
    # A furniture without its template falls back to a path made of its id.
    ("a furniture's fallback", T + "furniture.config.yaml",
     "Icon: rooms/room1/icons/10103,\n     ArtRes: rooms/room1/prefabs/furniture/10103}",
     "Icon: rooms/room1/icons/10103}",
     "FurnitureConfig row 10103, column ArtRes: unknown template 'rooms/room1/prefabs/10103'",
     (T + "furniture.config.yaml", "{Id: 10103,")),
]


def line_of(text, needle):
    return text[: text.index(needle)].count("\n") + 1


def build(content, output):
    return subprocess.run([sys.executable, BUILD, "--source", content, "--output", output, "--cache", CACHE,
                           "--schema", ROOT / "src" / "schema", "--objects", output.parent / "objects.json"],
                          capture_output=True, text=True)


def run_cases(worker, cases):
    """Runs the cases in a copy of the content of this worker's own; each case puts its file back."""
    problems = []
    with tempfile.TemporaryDirectory() as scratch:
        scratch = Path(scratch)
        content = scratch / "content"
        shutil.copytree(ROOT / "content", content)
        subprocess.run([sys.executable, OBJECTS, "--source", ROOT / "src", "--output", scratch / "objects.json"],
                       check=True)
        if worker == 0:
            result = build(content, scratch / "out")
            if result.returncode != 0:
                problems.append(f"the shipped content does not build: {result.stderr.strip()}")
        for what, relative, old, new, message, at in cases:
            path = content / relative
            original = path.read_text(encoding="utf-8")
            if old not in original:
                problems.append(f"{what}: '{old}' is not in {relative}; the case needs updating")
                continue
            edited = original.replace(old, new, 1)
            path.write_text(edited, encoding="utf-8")
            try:
                where = content / at[0] if at else path
                line = line_of(where.read_text(encoding="utf-8"), at[1] if at else new)
                result = build(content, scratch / "out")
            finally:
                path.write_text(original, encoding="utf-8")
            expected = f"{where}:{line}: error: "
            errors = result.stderr.strip().splitlines()
            if result.returncode == 0 or len(errors) != 1 or expected not in errors[0] or message not in errors[0]:
                problems.append(f"{what}: expected '{expected}...{message}', got status {result.returncode}: "
                                f"{result.stderr.strip()}")
    return problems


def main():
    shares = [CASES[worker::WORKERS] for worker in range(WORKERS)]
    with ThreadPoolExecutor(WORKERS) as pool:
        problems = [problem for found in pool.map(run_cases, range(WORKERS), shares) for problem in found]
    for problem in problems:
        print(problem)
    sys.exit(1 if problems else 0)


main()
