#!/usr/bin/env bash
# Regenerates assets/ (sprite sheet, particle, fonts, sounds) and checks the result.
set -euo pipefail

cd "$(dirname "$0")/.."
PY=/usr/bin/python3
missing=()
if ! [ -x "$PY" ] || ! "$PY" -c 'import PIL' 2>/dev/null; then missing+=(python3-pil); fi
command -v lame >/dev/null 2>&1 || missing+=(lame)
for pkg in fonts-liberation2 fonts-comic-neue; do
    dpkg -s "$pkg" >/dev/null 2>&1 || missing+=("$pkg")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "missing: ${missing[*]}" >&2
    echo "install with: apt-get install -y ${missing[*]}" >&2
    exit 1
fi

PYTHONDONTWRITEBYTECODE=1 exec "$PY" tools/gen_assets/main.py
