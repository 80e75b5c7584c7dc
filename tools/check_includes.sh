#!/usr/bin/env bash
# Checks the folder dependency rules: which folders may include which headers.
set -u
root="${1:-.}"
cd "$root" || exit 2
fail=0
report() { echo "include rule broken: $1"; fail=1; }

game_dirs='app|scene|playfield|persistence|dialogs|platform|screens'

# The engine knows nothing of the game.
while IFS= read -r line; do report "$line (engine includes a game header)"; done < <(
  grep -rnE "^\s*#\s*include\s*[<\"](${game_dirs})/" engine 2>/dev/null)

# Only engine/backend/ includes SDL.
while IFS= read -r line; do report "$line (SDL outside engine/backend)"; done < <(
  grep -rnE '^\s*#\s*include\s*[<"]SDL' --include='*.h' --include='*.cpp' . 2>/dev/null |
  grep -vE '^\./(engine/backend|tests/engine/backend|tests/scenario|bench|build)/')

# Only platform/jni/ includes jni.h.
while IFS= read -r line; do report "$line (jni.h outside platform/jni)"; done < <(
  grep -rnE '^\s*#\s*include\s*[<"]jni\.h' --include='*.h' --include='*.cpp' . 2>/dev/null |
  grep -vE '^\./(platform/jni|tests/platform/jni|build)/')

# The game reaches the platform only through the engine: no backend header above the engine.
while IFS= read -r line; do report "$line (game includes a backend implementation)"; done < <(
  grep -rnE '^\s*#\s*include\s*[<"]engine/backend/(sdl|null|text)/' $(echo "$game_dirs" | tr '|' ' ') 2>/dev/null |
  grep -vE '^app/main\.cpp:')

# Playfield objects and screens do not reach into the scene, dialogs or the app.
while IFS= read -r line; do report "$line (lower game folder includes a higher one)"; done < <(
  grep -rnE '^\s*#\s*include\s*[<"](app)/' playfield persistence screens dialogs platform scene 2>/dev/null)

[ $fail -eq 0 ] && echo "include rules hold"
exit $fail
