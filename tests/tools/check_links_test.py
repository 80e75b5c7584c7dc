#!/usr/bin/env python3
"""The link checker on a small tree of its own: what resolves, and each way a link can fail."""

import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "check_links.py")

README = """# Game

See [the map](docs/map.md#the-layers-and-what-they-hold), [a folder](engine/), <img src="docs/shot.png">,
[elsewhere](https://example.org/x), [here](#game) and `[not a link](nowhere.md)`.

```
[inside a code block](nowhere.md)
```

[gone](docs/gone.md), [no heading](docs/map.md#nothing), [outside](../secret.md), [anchor](#nope)
"""

MAP = """# The map

## The layers, and what they hold

Back to [the README](../README.md#game); [the layers](#the-layers-and-what-they-hold).
"""


class CheckLinksTest(unittest.TestCase):
    def test_reports_each_broken_link_with_file_and_line_and_nothing_else(self):
        with tempfile.TemporaryDirectory() as root:
            os.makedirs(os.path.join(root, "docs"))
            os.makedirs(os.path.join(root, "engine"))
            for path, text in {"README.md": README, "docs/map.md": MAP, "docs/shot.png": ""}.items():
                with open(os.path.join(root, path), "w", encoding="utf-8") as out:
                    out.write(text)
            result = subprocess.run([sys.executable, CHECKER, root], capture_output=True, text=True)
        self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
        self.assertEqual(result.stdout.splitlines(), [
            "README.md:10: docs/gone.md: no such file or folder",
            "README.md:10: docs/map.md#nothing: no heading #nothing",
            "README.md:10: ../secret.md: leads out of the repository",
            "README.md:10: #nope: no heading #nope",
        ])


if __name__ == "__main__":
    unittest.main()
