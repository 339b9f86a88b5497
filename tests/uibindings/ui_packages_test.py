"""The UI package generator refuses faulty packages with the file and line of the fault."""
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "generators"))

from output import SourceError  # noqa: E402
from ui_packages import Package, Theme  # noqa: E402

THEME = """palette
  ink #4a3424
style body size=20 color=ink
art face face.svg 10x10
"""

GOOD = """package Sample abcd1234
component Item it3m1 button 100x40
  controller look plain bright
  image - 0,0 100x40 art=face
  text title 0,0 100x40 text=Hi
component Window w1nd0w component 400x300
  controller pages one two
  Item first 0,0 show=pages:0
  Item "Turn Again" 0,50
  list items 0,100 400x200 item=Item
  group box 0,0 10x10
  text skin 0,0 10x10 group=box
  transition skin
    first alpha 0 1 0.2
"""

# Each fault, the line it is on and a piece of the message.
FAULTS = [
    ("  Ghost ghost 0,0", 8, "neither a kind nor a component"),
    ("  Item first2 0,0 show=missing:0", 8, "no controller 'missing'"),
    ("  Item first2 0,0 show=pages:2", 8, "has no page 2"),
    ("  image pic 0,0 art=nothing", 8, "unknown art 'nothing'"),
    ("  text second 0,0 style=huge", 8, "unknown text style 'huge'"),
    ("  text first 0,0", 9, "a second child named 'first'"),
    ("  list more 0,0 item=Window2", 8, "no component of Sample"),
    ("  text t 0,0 group=first", 8, "'first' is not a group"),
    ("  transition fade\n    nobody alpha 0 1 0.2", 9, "no child 'nobody'"),
    ("  Other.Thing thing 0,0", 8, "no component Thing"),
]


class GeneratorTest(unittest.TestCase):
    def setUp(self):
        self.folder = Path(tempfile.mkdtemp())
        (self.folder / "Theme.ui").write_text(THEME)
        self.theme = Theme(self.folder / "Theme.ui")

    def build(self, text, name="Sample"):
        path = self.folder / f"{name}.ui"
        path.write_text(text)
        package = Package(path, self.theme)
        package.build({name: package})
        return package, path

    def test_fields_follow_the_naming_rules(self):
        package, _ = self.build(GOOD)
        window = package.components["Window"]
        fields = [field for _, field, _ in window["fields"]]
        self.assertEqual(fields, ["m_pages", "m_first", "m_Turn_Again", "m_items", "m_box", "m_skin", "m_skin_2"])
        types = {field: kind for kind, field, _ in window["fields"]}
        self.assertEqual(types["m_first"], "UI_Item")
        # A button's own title is part of its kind, not a field.
        self.assertEqual([f for _, f, _ in package.components["Item"]["fields"]], ["m_look"])

    def test_faults_name_their_file_and_line(self):
        for fault, line, message in FAULTS:
            # The fault goes at the end of Window, ahead of its transition.
            lines = GOOD.splitlines()
            at = lines.index("  transition skin")
            text = "\n".join(lines[:7] + [fault] + lines[7:at] + lines[at:]) + "\n"
            with self.subTest(fault=fault):
                with self.assertRaises(SourceError) as raised:
                    self.build(text)
                self.assertIn(f"Sample.ui:{line}: error:", str(raised.exception))
                self.assertIn(message, str(raised.exception))

    def test_pages_that_a_when_leaves_out_keep_the_designed_values(self):
        # Going back to page 0 must undo what page 1 changed, so page 0 carries the part as it is designed.
        package, _ = self.build(GOOD.replace("  image - 0,0 100x40 art=face\n", "  image - 0,4 100x40 art=face\n"
                                             "    when look 1 art=face y=8 scale=1.1 grayed=true\n"))
        image = package.components["Item"]["built"]["children"][0]
        [gear] = image["gears"]
        self.assertEqual(gear["set"], {"art": ["ui/theme/face", "ui/theme/face"], "y": [4, 8], "scale": [[1, 1], [1.1, 1.1]],
                                       "grayed": [False, True]})

    def test_a_package_lives_in_a_file_of_its_name(self):
        with self.assertRaises(SourceError) as raised:
            self.build(GOOD, name="Elsewhere")
        self.assertIn("Elsewhere.ui:1: error:", str(raised.exception))


if __name__ == "__main__":
    unittest.main()
