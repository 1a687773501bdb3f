#!/usr/bin/env bash
# The package tests' fixture: builds the Debian package once with scripts/package, in the folder
# given (a Release build of its own there). Without the packaging tools it names the missing
# ones and is skipped (status 77); the package's tests then skip too.
#   build_package.sh SOURCE_DIR OUT_DIR
set -euo pipefail
root="$1"
out="$2"
mkdir -p "$out"
rm -f "$out"/zanthe_*.deb
missing=()
for tool in dpkg-deb dpkg-shlibdeps dpkg-gencontrol dpkg-buildflags dpkg-parsechangelog lintian \
  desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
if [[ ${#missing[@]} -gt 0 ]]; then
  echo "skipped: ${missing[*]} not installed (scripts/install-deps --test installs them)"
  exit 77
fi
"$root/scripts/package" "$out"
