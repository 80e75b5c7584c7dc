#!/usr/bin/env bash
# Paths and links the game handles (the data folder, the share screenshot, the store link) are data:
# nothing in the program may hand a command line to a shell, where they could become commands.
set -u
root="${1:-.}"
cd "$root" || exit 2
found=$(grep -rnE '(^|[^_[:alnum:]])(system|popen|wordexp)[[:space:]]*\(|"/bin/sh"|"sh",[[:space:]]*"-c"' \
  --include='*.h' --include='*.cpp' app engine scene playfield persistence dialogs platform screens 2>/dev/null)
if [ -n "$found" ]; then
  echo "a shell is reached from the program:"
  echo "$found"
  exit 1
fi
echo "no shell is reached from the program"
