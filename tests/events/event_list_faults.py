"""Checks that faults in an event list stop the generator with the list's file and line."""
import subprocess
import sys
import tempfile
from pathlib import Path

GENERATOR = Path(sys.argv[1]) / "events.py"

CASES = [
    ("unknown type", "event A\n    size: cubit\n", 2, "unknown type 'cubit'"),
    ("field twice", "event A\n    x: int\n    x: bool\n", 3, "field 'x' is declared twice"),
    ("event twice", "event A\n\nevent A\n", 3, "event 'A' is declared twice"),
    ("factory names no field", "event A\n    x: int\n    create(y)\n", 3, "'A' has no field 'y'"),
    ("stray member", "    x: int\n", 1, "an indented line outside an event"),
    ("bad line", "events A\n", 1, "cannot read 'events A'"),
    ("reserved name", "enum E: NULL = 0\n", 1, "'NULL' cannot be a name in C++"),
    ("constant names no field", "event A\n    x: int\n    create(x; y = 1)\n", 3, "'A' has no field 'y'"),
    ("enumeration of no event", "event A\n    kind: B.Kind\n", 2, "'B.Kind' is no enumeration of an event declared above"),
    ("enumeration declared below", "event A\n    kind: B.Kind\nevent B\n    enum Kind: X = 0\n", 2,
     "'B.Kind' is no enumeration of an event declared above"),
    ("answer of unknown type", "event A\n    ask: callback(int) -> cubit\n", 2, "unknown type 'cubit'"),
]

failures = 0
with tempfile.TemporaryDirectory() as folder:
    for name, text, line, message in CASES:
        source = Path(folder) / "Faulty.events"
        source.write_text(text)
        result = subprocess.run([sys.executable, "-B", str(GENERATOR), str(source), folder],
                                capture_output=True, text=True)
        expected = f"{source}:{line}: error: {message}"
        if result.returncode == 0 or not result.stderr.strip().startswith(expected):
            print(f"{name}: expected {expected!r}, got {result.returncode} {result.stderr.strip()!r}")
            failures += 1
sys.exit(1 if failures else 0)
