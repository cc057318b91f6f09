#!/usr/bin/env bash
# What a desktop reads about the game: the desktop entry is valid, is named for the AppStream
# ID and names the icon the build draws; the AppStream metadata passes appstreamcli's
# validation (pedantic, offline), names that desktop entry, the binary and the controllers,
# and carries the home page and the screenshots the build takes only when the build is given
# a home page; the name is spelt one way in the entry, the metadata and the web page; the
# manual page renders without a warning.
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

id=io.github.paletki.paletki
desktop=$source_dir/programs/$id.desktop
[[ -f "$desktop" ]] || fail "no $id.desktop in the source tree"
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $desktop"
icon=$(sed -n 's/^Icon=//p' "$desktop")
[[ "$icon" == paletki ]] || fail "the desktop entry names the icon '$icon'"
for size in 16 22 24 32 48 64 128 256; do
  [[ -f "$build/icons/hicolor/${size}x${size}/apps/$icon.png" ]] || fail "no ${size}x${size} icon $icon.png"
done

# validate METAINFO: appstreamcli's pedantic check, offline.
validate() {
  appstreamcli validate --no-net --pedantic "$1" >"$work/appstream.log" 2>&1 ||
    { cat "$work/appstream.log" >&2; fail "appstreamcli rejects $1"; }
}
metainfo=$build/packaging/$id.metainfo.xml
validate "$metainfo"
grep -q "<id>$id</id>" "$metainfo" || fail "the metadata's ID is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
  fail "the metadata does not name $id.desktop"
grep -q '<binary>paletki</binary>' "$metainfo" || fail "the metadata does not name the binary"
for control in keyboard gamepad; do
  grep -q "<control>$control</control>" "$metainfo" || fail "the metadata does not name the $control"
done
# This build has no home page: no address, and no screenshots (AppStream takes only web
# addresses for them).
! grep -q '<url\|<screenshot' "$metainfo" || fail "the metadata names an address without a home page"

# With a home page, its address and the three screenshots under it.
cmake -DTEMPLATE="$source_dir/packaging/$id.metainfo.xml.in" -DOUTPUT="$work/$id.metainfo.xml" \
  -DHOMEPAGE=https://example.org/paletki/ -P "$source_dir/packaging/Metainfo.cmake"
validate "$work/$id.metainfo.xml"
grep -q '<url type="homepage">https://example.org/paletki/</url>' "$work/$id.metainfo.xml" ||
  fail "no home page in the metadata given one"
for shot in title rally victory; do
  grep -q "<image type=\"source\" width=\"640\" height=\"480\">https://example.org/paletki/screenshots/$shot.png</image>" \
    "$work/$id.metainfo.xml" || fail "the metadata does not name the screenshot $shot.png"
  [[ $(identify -format '%m %wx%h' "$build/screenshots/$shot.png") == "PNG 640x480" ]] ||
    fail "the build took no 640 x 480 screenshot $shot.png"
done
# Three screens, not one thrice.
[[ $(md5sum "$build"/screenshots/{title,rally,victory}.png | cut -d' ' -f1 | sort -u | wc -l) == 3 ]] ||
  fail "the screenshots are not three different pictures"
# An address that is not a plain web address never reaches the XML.
for wrong in 'javascript:alert(1)' 'https://example.org/<b>' 'https://example.org/a&b' 'https://'; do
  ! cmake -DTEMPLATE="$source_dir/packaging/$id.metainfo.xml.in" -DOUTPUT="$work/wrong.xml" -DHOMEPAGE="$wrong" \
    -P "$source_dir/packaging/Metainfo.cmake" >/dev/null 2>&1 || fail "a home page of '$wrong' was taken"
done

# One spelling of the name: the desktop entry's, the metadata's, the web page's title and
# the web app's names.
name=$(sed -n 's/^Name=//p' "$desktop")
[[ $name == Paletki ]] || fail "the desktop entry's name is '$name'"
grep -q "<name>$name</name>" "$metainfo" || fail "the metadata's name is not $name"
grep -q "<title>$name</title>" "$source_dir/platform/web/site/index.html" || fail "the page's title is not $name"
manifest=$source_dir/platform/web/site/manifest.webmanifest
for field in name short_name; do
  grep -q "\"$field\": \"$name\"" "$manifest" || fail "the manifest's $field is not $name"
done

page=$source_dir/packaging/paletki.6
groff -man -Tutf8 -ww -z "$page" 2>"$work/groff.log"
[[ ! -s "$work/groff.log" ]] || { cat "$work/groff.log" >&2; fail "groff warns about the manual page"; }
LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" >"$work/page.txt" 2>"$work/man.log"
[[ ! -s "$work/man.log" ]] || { cat "$work/man.log" >&2; fail "man warns about the manual page"; }
grep -q '^NAME' "$work/page.txt" && grep -q '^OPTIONS' "$work/page.txt" && grep -q '^EXIT STATUS' "$work/page.txt" ||
  fail "the page lacks its sections"
# The compressed page installed is the same page.
cmp -s <(gzip -dc "$build/packaging/paletki.6.gz") "$page" || fail "paletki.6.gz is not the page"
echo "PASS"
