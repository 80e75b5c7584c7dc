#!/usr/bin/env python3
"""Checks that every relative link of the README and of docs/ resolves inside the repository.

Usage: check_links.py [ROOT]   (default: the current folder). A link is a Markdown link or image
[text](target) or an HTML src/href; web addresses are not followed. A target must name a file or folder
inside ROOT, and a #fragment a heading of the Markdown file it points to. Prints one line per broken link,
naming the file, the line and the target, and exits 1; prints nothing and exits 0 when all resolve.
"""

import os
import re
import sys

MARKDOWN_LINK = re.compile(r"!?\[[^\]]*\]\(\s*<?([^)\s>]+)>?(?:\s+\"[^\"]*\")?\s*\)")
HTML_LINK = re.compile(r"""\b(?:src|href)\s*=\s*["']([^"']+)["']""")
EXTERNAL = re.compile(r"^[a-zA-Z][a-zA-Z0-9+.-]*:")  # http:, https:, mailto:, ...
HEADING = re.compile(r"^\s{0,3}#{1,6}\s+(.*?)\s*#*\s*$")


def anchor_of(heading):
    """The fragment a heading is reached by: lower case, punctuation dropped, spaces to hyphens."""
    text = re.sub(r"`|\*|_{2}", "", heading).strip().lower()
    text = re.sub(r"[^\w\- ]", "", text)
    return text.replace(" ", "-")


def prose_lines(path):
    """The file's lines with their numbers, code blocks and inline code left out."""
    fenced = False
    with open(path, encoding="utf-8") as source:
        for number, line in enumerate(source, 1):
            if line.lstrip().startswith(("```", "~~~")):
                fenced = not fenced
                continue
            if not fenced:
                yield number, re.sub(r"`[^`]*`", "", line)


def anchors(path, cache):
    if path not in cache:
        found = set()
        for _, line in prose_lines(path):
            match = HEADING.match(line)
            if match:
                found.add(anchor_of(match.group(1)))
        cache[path] = found
    return cache[path]


def documents(root):
    readme = os.path.join(root, "README.md")
    if os.path.isfile(readme):
        yield readme
    for folder, dirs, files in os.walk(os.path.join(root, "docs")):
        dirs.sort()
        for name in sorted(files):
            if name.endswith(".md"):
                yield os.path.join(folder, name)


def check(root):
    root = os.path.realpath(root)
    problems = []
    cache = {}
    for document in documents(root):
        shown = os.path.relpath(document, root)
        for number, line in prose_lines(document):
            targets = MARKDOWN_LINK.findall(line) + HTML_LINK.findall(line)
            for target in targets:
                if EXTERNAL.match(target):
                    continue
                path_part, _, fragment = target.partition("#")
                resolved = document if not path_part else os.path.realpath(
                    os.path.join(os.path.dirname(document), path_part))
                where = f"{shown}:{number}: {target}"
                if os.path.commonpath([root, resolved]) != root:
                    problems.append(f"{where}: leads out of the repository")
                elif not os.path.exists(resolved):
                    problems.append(f"{where}: no such file or folder")
                elif fragment and resolved.endswith(".md") and fragment not in anchors(resolved, cache):
                    problems.append(f"{where}: no heading #{fragment}")
    return problems


def main():
    problems = check(sys.argv[1] if len(sys.argv) > 1 else ".")
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
