#!/usr/bin/env python3
"""The include checker on small trees of its own: what it reports, what the table allows, and the
tables it refuses."""

import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "check_includes.py")

TABLE = """
[groups]
core  base nodes

[rooms]
base    engine/base/                  ->
nodes   engine/scene/ engine/runtime/Scheduler -> base
runtime engine/runtime/               -> @core
game    game/                         -> @core
sdl     engine/sdl/                   -> base

[system]
SDL -> engine/sdl/

[exceptions]
game/Member.cpp -> engine/runtime/Director.h: a member of the director, filed with the game
"""


class CheckIncludesTest(unittest.TestCase):
    def run_checker(self, files, table=TABLE):
        with tempfile.TemporaryDirectory() as root:
            for path, text in {"tools/include_rules.txt": table, **files}.items():
                os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
                with open(os.path.join(root, path), "w", encoding="utf-8") as out:
                    out.write(text)
            result = subprocess.run([sys.executable, CHECKER, root], capture_output=True, text=True)
            return result.returncode, result.stdout + result.stderr

    def test_a_tree_that_keeps_the_table_passes_quietly(self):
        status, output = self.run_checker({
            "engine/base/Log.h": "#include <string>\n",
            "engine/scene/Node.cpp": '#include "engine/runtime/Scheduler.h"\n#include "engine/base/Log.h"\n',
            "engine/runtime/Scheduler.h": '#include "engine/scene/Node.h"\n',
            "engine/scene/Node.h": "",
            "engine/runtime/Director.h": '#include "engine/scene/Node.h"\n',
            "engine/sdl/Window.cpp": "#include <SDL2/SDL.h>\n",
            "game/Member.cpp": '#include "engine/runtime/Director.h"\n',
        })
        self.assertEqual((status, output), (0, ""))

    def test_each_broken_rule_names_file_line_and_rule(self):
        status, output = self.run_checker({
            "engine/base/Log.h": "\n#include \"engine/scene/Node.h\"\n",
            "engine/scene/Node.h": "",
            "engine/scene/Node.cpp": '#include "Node.h"\n#  include "engine/runtime/Director.h"\n',
            "engine/runtime/Director.h": "",
            "game/Other.cpp": '#include "engine/runtime/Director.h"\n#include <SDL2/SDL.h>\n',
            "tools/gen.cpp": "",
        })
        self.assertEqual(status, 1)
        self.assertEqual(output.splitlines(), [
            'engine/base/Log.h:2: includes "engine/scene/Node.h" of room nodes, which room base may not '
            "include (base may include: nothing else)",
            'engine/scene/Node.cpp:2: includes "engine/runtime/Director.h" of room runtime, which room nodes '
            "may not include (nodes may include: base)",
            'game/Other.cpp:1: includes "engine/runtime/Director.h" of room runtime, which room game may not '
            "include (game may include: base, nodes)",
            "game/Other.cpp:2: includes <SDL2/SDL.h>, which only engine/sdl/ may include (system rule SDL)",
            "tools/gen.cpp: belongs to no room of the include table",
        ])

    def test_tables_it_refuses(self):
        cases = {
            "a loop between rooms": (
                "[rooms]\na a/ -> b\nb b/ -> c\nc c/ -> a\n",
                "the rooms include one another in a loop: a -> b -> c -> a"),
            "an exception without its reason": (
                "[rooms]\na a/ ->\n[exceptions]\na/x.cpp -> b/y.h\n",
                "tools/include_rules.txt:4: an exception is FILE -> HEADER: REASON"),
            "an unknown room": ("[rooms]\na a/ -> nobody\n", "tools/include_rules.txt:2: no room nobody"),
        }
        for name, (table, message) in cases.items():
            with self.subTest(name):
                status, output = self.run_checker({}, table)
                self.assertEqual(status, 2)
                self.assertIn(message, output)


if __name__ == "__main__":
    unittest.main()
