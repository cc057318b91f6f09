#!/usr/bin/env bash
# A first run on a fresh machine, as near as a test comes to one: the game built as play.sh
# builds it (tools/build-game.sh), with GoogleTest out of CMake's sight, as a player has
# none of the test packages; then `cmake --install` into a prefix of its own, with a space
# in its name as a home directory may have: every file where it belongs and no other, and
# the desktop entry starts the game with a PATH that holds neither /usr/games nor the prefix.
#
# Usage: bash fresh_install.sh SOURCE_DIRECTORY
set -euo pipefail
source_dir=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

build=$work/build
prefix="$work/the prefix"
"$source_dir/tools/build-game.sh" "$build" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON >"$work/build.log" 2>&1 ||
  { tail -n 40 "$work/build.log" >&2; fail "the game does not build without GoogleTest"; }
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log" >&2; fail "cmake --install failed after building the game alone"; }

expected=(
  bin/paletki
  share/applications/io.github.paletki.paletki.desktop
  share/doc/paletki/README.md
  share/doc/paletki/changelog.gz
  share/doc/paletki/copyright
  share/man/man6/paletki.6.gz
  share/metainfo/io.github.paletki.paletki.metainfo.xml
)
for size in 16 22 24 32 48 64 128 256; do expected+=("share/icons/hicolor/${size}x${size}/apps/paletki.png"); done
diff <(printf '%s\n' "${expected[@]}" | sort) <(cd "$prefix" && find . -type f -printf '%P\n' | sort) ||
  fail "the installed files differ from the expected ones (< expected, > installed)"
desktop=$prefix/share/applications/io.github.paletki.paletki.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the installed entry"
cmp -s <(gzip -dc "$prefix/share/man/man6/paletki.6.gz") "$source_dir/packaging/paletki.6" ||
  fail "the installed manual page is not the page"

# The desktop entry names the installed game by its full path, quoted for the space.
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
[[ $exec_line == "\"$prefix/bin/paletki\"" ]] || fail "the desktop entry's Exec is '$exec_line'"
program=${exec_line#\"}
program=${program%\"}
# Started as a desktop starts it, with the session's PATH alone and no display: the game
# itself runs (its graphics error, exit code 1).
code=0
out=$(cd "$work" && env -i PATH=/usr/bin:/bin HOME="$work" "$program" 2>"$work/game.err") || code=$?
[[ $code == 1 && $out == "BGI Error: Graphics not initialized (use InitGraph)" ]] ||
  fail "the desktop entry's command: exit code $code, printed '$out', stderr '$(cat "$work/game.err")'"
echo "PASS"
