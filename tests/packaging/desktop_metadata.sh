#!/usr/bin/env bash
# What a desktop reads about the game: the desktop entry is valid and names the icon the
# build draws; the AppStream metadata passes appstreamcli's validation (pedantic, offline)
# and names that desktop entry and the binary; the manual page renders without a warning.
#
# Usage: bash desktop_metadata.sh SOURCE_DIRECTORY BUILD_DIRECTORY
set -euo pipefail
source_dir=$(realpath "$1")
build=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

desktop=$source_dir/programs/paletki.desktop
[[ -f "$desktop" ]] || fail "no paletki.desktop in the source tree"
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $desktop"
icon=$(sed -n 's/^Icon=//p' "$desktop")
[[ "$icon" == paletki ]] || fail "the desktop entry names the icon '$icon'"
for size in 16 22 24 32 48 64 128 256; do
  [[ -f "$build/icons/hicolor/${size}x${size}/apps/$icon.png" ]] || fail "no ${size}x${size} icon $icon.png"
done

metainfo=$source_dir/packaging/io.github.paletki.paletki.metainfo.xml
appstreamcli validate --no-net --pedantic "$metainfo" >"$work/appstream.log" 2>&1 ||
  { cat "$work/appstream.log" >&2; fail "appstreamcli rejects the metadata"; }
grep -q '<launchable type="desktop-id">paletki.desktop</launchable>' "$metainfo" ||
  fail "the metadata does not name paletki.desktop"
grep -q '<binary>paletki</binary>' "$metainfo" || fail "the metadata does not name the binary"

page=$source_dir/packaging/paletki.6
groff -man -Tutf8 -ww -z "$page" 2>"$work/groff.log"
[[ ! -s "$work/groff.log" ]] || { cat "$work/groff.log" >&2; fail "groff warns about the manual page"; }
LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" >"$work/page.txt" 2>"$work/man.log"
[[ ! -s "$work/man.log" ]] || { cat "$work/man.log" >&2; fail "man warns about the manual page"; }
grep -q '^NAME' "$work/page.txt" && grep -q '^EXIT STATUS' "$work/page.txt" || fail "the page lacks its sections"
# The compressed page installed is the same page.
cmp -s <(gzip -dc "$build/packaging/paletki.6.gz") "$page" || fail "paletki.6.gz is not the page"
echo "PASS"
