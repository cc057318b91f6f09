#!/usr/bin/env bash
# The Debian package, built by CPack from the build tree: lintian finds no error in it; it
# holds the game in /usr/games, its desktop entry, icons, AppStream metadata, manual page,
# copyright and changelog where Debian keeps them, and nothing else; it installs into a
# throwaway root, the installed game runs there as its desktop entry names it, and it is
# removed again without a trace.
#
# Usage: bash debian_package.sh BUILD_DIRECTORY
set -euo pipefail
build=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack did not build the package"; }
debs=("$work"/out/paletki_*.deb)
[[ ${#debs[@]} == 1 && -f ${debs[0]} ]] || fail "cpack wrote no paletki_*.deb"
deb=${debs[0]}

# The control fields Debian looks at.
field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == paletki && $(field Section) == games && $(field Priority) == optional ]] ||
  fail "control: $(dpkg-deb -f "$deb" Package Section Priority)"
[[ $(field Depends) == *libsdl2-2.0-0* ]] || fail "Depends does not name SDL 2: $(field Depends)"
[[ $(field Description) == *$'\n'* ]] || fail "no long description"

# Exactly these files (directories aside).
expected=(
  ./usr/games/paletki
  ./usr/share/applications/io.github.paletki.paletki.desktop
  ./usr/share/doc/paletki/README.md
  ./usr/share/doc/paletki/changelog.gz
  ./usr/share/doc/paletki/copyright
  ./usr/share/man/man6/paletki.6.gz
  ./usr/share/metainfo/io.github.paletki.paletki.metainfo.xml
)
for size in 16 22 24 32 48 64 128 256; do expected+=("./usr/share/icons/hicolor/${size}x${size}/apps/paletki.png"); done
diff <(printf '%s\n' "${expected[@]}" | sort) <(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sort) ||
  fail "the package's files differ from the expected ones (< expected, > in the package)"
dpkg-deb --fsys-tarfile "$deb" | tar -tv | awk '$2 != "root/root" {print; bad = 1} END {exit bad}' ||
  fail "files not owned by root"

# lintian: no error (warnings are shown).
lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1 || { cat "$work/lintian.log" >&2; fail "lintian found errors"; }
grep -E '^[EW]:' "$work/lintian.log" || true

# Installed into and removed from a private root. Its dependencies are the host's own.
root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
dpkg_private=(dpkg --root="$root" --log=/dev/null)
[[ $(id -u) == 0 ]] || dpkg_private+=(--force-not-root)
"${dpkg_private[@]}" --force-depends -i "$deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log" >&2; fail "dpkg -i failed"; }
"${dpkg_private[@]}" -s paletki 2>/dev/null | grep -qx 'Status: install ok installed' || fail "not installed"
# The desktop entry starts the game where it is, whatever the session's PATH holds (a
# desktop's need not hold /usr/games).
exec_line=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/io.github.paletki.paletki.desktop")
[[ $exec_line == /usr/games/paletki ]] || fail "the desktop entry's Exec is '$exec_line'"
# The installed game starts, and without a display ends as the game does.
code=0
out=$(env -i PATH=/usr/bin:/bin "$root$exec_line" 2>"$work/game.err") || code=$?
[[ $code == 1 && $out == "BGI Error: Graphics not initialized (use InitGraph)" &&
  $(cat "$work/game.err") == "paletki: cannot open a window on an X display (DISPLAY is not set)"* ]] ||
  fail "the installed game: exit code $code, printed '$out', stderr '$(cat "$work/game.err")'"
"${dpkg_private[@]}" --purge paletki >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log" >&2; fail "dpkg --purge failed"; }
left=$(find "$root" -mindepth 1 -not -path "$root/var" -not -path "$root/var/*")
[[ -z "$left" ]] || fail "left behind after removal: $left"
echo "PASS"
