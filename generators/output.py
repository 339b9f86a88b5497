"""What all generators share: writing results and reporting faults in their sources."""
import sys
from pathlib import Path


class SourceError(Exception):
    """A fault in an authored file, reported the way a compiler would."""

    def __init__(self, path, line, message):
        super().__init__(f"{path}:{line}: error: {message}")


def write_if_changed(path, data):
    """Writes text or bytes, leaving an equal file untouched so that nothing is rebuilt for it."""
    path = Path(path)
    if isinstance(data, str):
        data = data.encode()
    if not path.exists() or path.read_bytes() != data:
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(data)


def run(main):
    """Runs a generator; a SourceError ends it with one line and no traceback."""
    try:
        main()
    except SourceError as error:
        sys.exit(str(error))
