#!/usr/bin/env bash
# The layer check on small trees: the order as it is passes, with the platform's shared pieces and
# the hosts in their rooms; each include it must refuse fails, naming the including file.
set -euo pipefail
check="$1"
base="$(mktemp -d)"
trap 'rm -rf "$base"' EXIT
tree="$base/src"
printf '#pragma once\n' >"$base/outside.h"
mkdir -p "$tree/platform/sound" "$tree/game" "$tree/rules" "$tree/match" "$tree/hosts/window" \
  "$tree/hosts/terminal"
printf '#pragma once\n' >"$tree/platform/platform.h"
printf '#include "platform/platform.h"\n' >"$tree/platform/sound/device.h"
printf '#include "platform/platform.h"\n' >"$tree/game/types.h"
printf '#include "game/types.h"\n#include <vector>\n' >"$tree/rules/board.h"
printf '#include "rules/board.h"\n#include "board.h"\n' >"$tree/rules/lines.cpp"
printf '#include "../game/types.h"\n' >"$tree/rules/moves.cpp"
printf '#include "rules/board.h"\n' >"$tree/match/main_loop.cpp"
printf '#include "platform/platform.h"\n#include "platform/sound/device.h"\n' \
  >"$tree/hosts/window/window_host.h"
printf '#include "hosts/window/window_host.h"\n#include "window_host.h"\n' \
  >"$tree/hosts/window/window_host.cpp"
printf '#include "platform/platform.h"\n' >"$tree/hosts/terminal/terminal_host.h"
printf '#include "match/main_loop.h"\n#include "hosts/window/window_host.h"\n' >"$tree/main.cpp"
printf '#include "hosts/terminal/terminal_host.h"\n#include "platform/sound/device.h"\n' \
  >>"$tree/main.cpp"
"$check" "$tree" || { echo "a tree in order was refused"; exit 1; }

# Each case: what, the file it goes into, the line added, the file the message must name.
refused() {
  local what="$1" file="$2" line="$3"
  cp "$tree/$file" "$tree/$file.keep"
  printf '%s\n' "$line" >>"$tree/$file"
  if out="$("$check" "$tree" 2>&1)"; then
    echo "not refused: $what"
    exit 1
  fi
  grep -qF "$file" <<<"$out" || { echo "$what: the message does not name $file: $out"; exit 1; }
  mv "$tree/$file.keep" "$tree/$file"
}

refused "rules including match" rules/board.h '#include "match/main_loop.cpp"'
refused "a relative include up a layer" rules/board.h '#include "../match/main_loop.cpp"'
refused "a relative include that leaves src/" rules/board.h '#include "../../outside.h"'
refused "one host including another" hosts/window/window_host.cpp \
  '#include "hosts/terminal/terminal_host.h"'
refused "one host including another by a relative path" hosts/window/window_host.cpp \
  '#include "../terminal/terminal_host.h"'
refused "a host including a layer above the platform" hosts/terminal/terminal_host.h \
  '#include "game/types.h"'
refused "a layer including a host" match/main_loop.cpp '#include "hosts/window/window_host.h"'
refused "a layer including a shared piece of the platform" match/main_loop.cpp \
  '#include "platform/sound/device.h"'
refused "the platform's core including a shared piece" platform/platform.h \
  '#include "platform/sound/device.h"'
refused "a shared piece including a host" platform/sound/device.h \
  '#include "hosts/window/window_host.h"'
refused "a cycle within rules" rules/board.h '#include "rules/lines.cpp"'

for folder in extra hosts/window/parts game/sub; do
  mkdir -p "$tree/$folder"
  printf '#pragma once\n' >"$tree/$folder/thing.h"
  if out="$("$check" "$tree" 2>&1)"; then
    echo "not refused: a file in $folder/, which the order does not know"
    exit 1
  fi
  grep -qF "$folder/thing.h" <<<"$out" || { echo "$folder: not named: $out"; exit 1; }
  rm -r "$tree/$folder/thing.h"
  rmdir "$tree/$folder"
done
printf '#pragma once\n' >"$tree/hosts/loose.h"
"$check" "$tree" 2>/dev/null && { echo "not refused: a file of hosts/ outside a room"; exit 1; }
rm "$tree/hosts/loose.h"
"$check" "$tree" || { echo "the tree in order was refused after the cases"; exit 1; }
echo "layer check: all cases as expected"
