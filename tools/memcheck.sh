#!/usr/bin/env bash
# Plays a script in a headless zantic under valgrind's memcheck and prints the summary; fails on any
# memory error or any block definitely lost.     tools/memcheck.sh ZANTIC SCRIPT
set -uo pipefail
zantic="$(realpath "$1")"
script="$(realpath "$2")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
(cd "$work" && valgrind --leak-check=full --errors-for-leak-kinds=definite --error-exitcode=99 \
  --num-callers=30 --keep-debuginfo=yes --log-file="$work/valgrind.txt" \
  "$zantic" --headless --seed 1 --data-dir "$work/data" --script "$script" >"$work/zantic.txt" 2>&1)
status=$?
grep -E "ERROR SUMMARY|definitely lost|indirectly lost|possibly lost|still reachable" "$work/valgrind.txt"
if [ "$status" -ne 0 ]; then
  cat "$work/valgrind.txt" "$work/zantic.txt"
  echo "memcheck: zantic ended with status $status" >&2
fi
exit "$status"
