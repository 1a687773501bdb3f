#!/usr/bin/env bash
# The layer check on small trees: the order as it is passes; an include up a layer, a folder
# that is no layer, an include of a host's file from another host or a layer, and a cycle of
# includes within a layer each fail, naming the file.
set -euo pipefail
check="$1"
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/platform" "$tree/game" "$tree/rules" "$tree/match"
printf '#pragma once\n' >"$tree/platform/platform.h"
printf '#include "platform/platform.h"\n' >"$tree/game/types.h"
printf '#include "game/types.h"\n#include <vector>\n' >"$tree/rules/board.h"
printf '#include "rules/board.h"\n' >"$tree/match/main_loop.cpp"
printf '#include "match/main_loop.h"\n' >"$tree/main.cpp"
"$check" "$tree" || { echo "a tree in order was refused"; exit 1; }

expect_refused() {  # what, file named in the message
  if out="$("$check" "$tree" 2>&1)"; then
    echo "not refused: $1"
    exit 1
  fi
  grep -q "$2" <<<"$out" || { echo "$1: the message does not name $2: $out"; exit 1; }
}

printf '#include "match/main_loop.cpp"\n' >>"$tree/rules/board.h"
expect_refused "rules including match" "rules/board.h"
printf '#include "game/types.h"\n#include <vector>\n' >"$tree/rules/board.h"

mkdir -p "$tree/extra"
printf '#pragma once\n' >"$tree/extra/thing.h"
expect_refused "a folder that is no layer" "extra/thing.h"
rm -r "$tree/extra"

mkdir -p "$tree/hosts/web" "$tree/hosts/window"
printf '#include "platform/platform.h"\n' >"$tree/hosts/web/web_host.h"
printf '#include "hosts/web/web_host.h"\n' >"$tree/hosts/web/web_host.cpp"
printf '#include "hosts/web/web_host.h"\n' >>"$tree/main.cpp"
"$check" "$tree" || { echo "a host in its room was refused"; exit 1; }
printf '#include "hosts/web/web_host.h"\n' >"$tree/hosts/window/window_host.cpp"
expect_refused "one host including another" "hosts/window/window_host.cpp"
rm -r "$tree/hosts/window"
printf '#include "hosts/web/web_host.h"\n' >>"$tree/match/main_loop.cpp"
expect_refused "a layer including a host" "match/main_loop.cpp"
printf '#include "rules/board.h"\n' >"$tree/match/main_loop.cpp"
printf '#include "game/types.h"\n' >>"$tree/hosts/web/web_host.h"
expect_refused "a host including a layer above the platform" "hosts/web/web_host.h"
printf '#include "platform/platform.h"\n' >"$tree/hosts/web/web_host.h"

printf '#include "rules/lines.h"\n' >>"$tree/rules/board.h"
printf '#include "rules/board.h"\n' >"$tree/rules/lines.h"
expect_refused "a cycle within rules" "include cycle"
echo "layer check: all cases as expected"
