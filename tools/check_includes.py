#!/usr/bin/env python3
"""Holds every source file of the tree to the include table in tools/include_rules.txt.

Usage: check_includes.py [ROOT]   (default: the current folder). Prints one line per broken rule, naming
the file, the line and the rule, and exits 1; prints nothing and exits 0 when every rule holds. A table
that cannot be read, or whose rooms include one another in a loop, exits 2.
"""

import os
import re
import sys

SOURCE_SUFFIXES = (".h", ".hpp", ".c", ".cc", ".cpp")
SKIPPED_TOP = {".git", "build", "third_party", "node_modules"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


class TableError(Exception):
    pass


def stem(path):
    for suffix in SOURCE_SUFFIXES:
        if path.endswith(suffix):
            return path[: -len(suffix)]
    return path


class Table:
    def __init__(self, text, name):
        self.groups = {}
        self.paths = []  # (path, room), longest first
        self.allowed = {}  # room -> set of rooms, or None for every room
        self.system = []  # (compiled pattern, pattern text, paths)
        self.exceptions = {}  # (file, header) -> reason
        section = None
        pending_rooms = []
        for number, raw in enumerate(text.splitlines(), 1):
            line = raw.strip()
            if not line or line.startswith("#"):
                continue
            where = f"{name}:{number}"
            if line.startswith("[") and line.endswith("]"):
                section = line[1:-1]
                if section not in ("groups", "rooms", "system", "exceptions"):
                    raise TableError(f"{where}: unknown section [{section}]")
                continue
            if section == "groups":
                words = line.split()
                self.groups[words[0]] = words[1:]
            elif section == "rooms":
                left, arrow, right = line.partition("->")
                words = left.split()
                if not arrow or len(words) < 2:
                    raise TableError(f"{where}: a room is ROOM PATH... -> ROOM...")
                room = words[0]
                if room in self.allowed:
                    raise TableError(f"{where}: room {room} is declared twice")
                for path in words[1:]:
                    self.paths.append((path, room))
                self.allowed[room] = None
                pending_rooms.append((room, right.split(), where))
            elif section == "system":
                pattern, arrow, right = line.partition("->")
                if not arrow:
                    raise TableError(f"{where}: a system rule is PATTERN -> PATH...")
                self.system.append((re.compile(pattern.strip()), pattern.strip(), right.split()))
            elif section == "exceptions":
                left, arrow, right = line.partition("->")
                header, colon, reason = right.partition(":")
                if not arrow or not colon or not reason.strip():
                    raise TableError(f"{where}: an exception is FILE -> HEADER: REASON")
                self.exceptions[(left.strip(), header.strip())] = reason.strip()
            else:
                raise TableError(f"{where}: a line before any section")
        for room, names, where in pending_rooms:
            self.allowed[room] = self._expand(names, where)
        self.paths.sort(key=lambda entry: len(entry[0]), reverse=True)
        self._check_no_loop()

    def _expand(self, names, where):
        rooms = set()
        for name in names:
            if name == "*":
                return None
            members = self.groups.get(name[1:]) if name.startswith("@") else [name]
            if members is None:
                raise TableError(f"{where}: no group {name[1:]}")
            for member in members:
                if member not in self.allowed:
                    raise TableError(f"{where}: no room {member}")
                rooms.add(member)
        return rooms

    def _check_no_loop(self):
        state = {}

        def visit(room, trail):
            state[room] = "open"
            for other in sorted(self.allowed[room] or ()):
                if other == room:
                    continue
                if state.get(other) == "open":
                    loop = trail[trail.index(other):] + [other]
                    raise TableError("the rooms include one another in a loop: " + " -> ".join(loop))
                if other not in state:
                    visit(other, trail + [other])
            state[room] = "done"

        for room in self.allowed:
            if room not in state:
                visit(room, [room])

    def room_of(self, path):
        for prefix, room in self.paths:
            if prefix.endswith("/") and path.startswith(prefix):
                return room
            if not prefix.endswith("/") and stem(path) == prefix:
                return room
        return None

    def may_include(self, room, other):
        allowed = self.allowed[room]
        return room == other or allowed is None or other in allowed


def sources(root):
    for folder, dirs, files in os.walk(root):
        rel_folder = os.path.relpath(folder, root)
        if rel_folder == ".":
            dirs[:] = [d for d in dirs if d not in SKIPPED_TOP and not d.startswith(".")]
        dirs.sort()
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.normpath(os.path.join(rel_folder, name))


def resolve(root, including, header):
    """The repository path of a quoted include, as the compiler finds it: beside the file, then from
    the top of the tree; None when it is neither (a generated header)."""
    beside = os.path.normpath(os.path.join(os.path.dirname(including), header))
    for candidate in (beside, os.path.normpath(header)):
        if not candidate.startswith("..") and os.path.isfile(os.path.join(root, candidate)):
            return candidate
    return None


def check(root, table):
    problems = []
    for path in sources(root):
        room = table.room_of(path)
        if room is None:
            problems.append(f"{path}: belongs to no room of the include table")
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
            lines = source.readlines()
        for number, line in enumerate(lines, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            kind, header = match.groups()
            reason = table.exceptions.get((path, header))
            if reason is not None:
                continue
            where = f"{path}:{number}"
            if kind == "<":
                for pattern, text, paths in table.system:
                    if pattern.match(header) and not any(path.startswith(p) for p in paths):
                        problems.append(
                            f'{where}: includes <{header}>, which only {" ".join(paths)} may include '
                            f"(system rule {text})")
                continue
            target = resolve(root, path, header)
            if target is None:
                continue
            other = table.room_of(target)
            if other is not None and not table.may_include(room, other):
                allowed = sorted(table.allowed[room] - {room})
                problems.append(
                    f'{where}: includes "{header}" of room {other}, which room {room} may not include '
                    f'({room} may include: {", ".join(allowed) or "nothing else"})')
    return problems


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "."
    table_path = os.path.join(root, "tools", "include_rules.txt")
    try:
        with open(table_path, encoding="utf-8") as table_file:
            table = Table(table_file.read(), "tools/include_rules.txt")
    except (OSError, TableError, re.error) as error:
        print(f"include table: {error}", file=sys.stderr)
        return 2
    problems = check(root, table)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
