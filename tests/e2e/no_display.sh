#!/usr/bin/env bash
# Without a display the game starts, cannot enter the graphics mode, and its first drawing
# writes the graphics library's error and ends with exit code 1. One line on stderr says
# which display it tried and SDL's reason; nothing else reaches the terminal: no message of
# a display system the game tried on the way.
#
# Usage: bash no_display.sh PATH_TO_paletki PATH_TO_paletki-script (DISPLAY is not needed).
source "$(dirname "$0")/helpers.bash"
e2e_setup "$@"

mkdir "$WORK/runtime"
chmod 700 "$WORK/runtime"

# A display number no server has: neither its socket file nor its abstract socket exists.
# Private servers take the lowest free numbers, far below where this starts.
unused_display() {
  local number=9876
  while [[ -e /tmp/.X11-unix/X$number ]] || grep -q "@/tmp/.X11-unix/X$number\$" /proc/net/unix 2>/dev/null; do
    number=$((number + 1))
  done
  echo ":$number"
}

# No display named at all, an empty name, and a name of no running server; each without a
# Wayland runtime directory (where the Wayland library would complain) and with an empty one
# (where it finds no compositor).
for display in unset "" "$(unused_display)"; do
  for runtime in unset "$WORK/runtime"; do
    unset_names=(-u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u SDL_VIDEODRIVER) settings=()
    if [[ $display == unset ]]; then unset_names+=(-u DISPLAY); else settings+=("DISPLAY=$display"); fi
    if [[ $runtime == unset ]]; then unset_names+=(-u XDG_RUNTIME_DIR); else settings+=("XDG_RUNTIME_DIR=$runtime"); fi
    (cd "$WORK" && exec env "${unset_names[@]}" "${settings[@]}" "$PALETKI" >"$WORK/game.out" 2>"$WORK/game.err") &
    GAME_PID=$!
    if [[ $display == unset || -z $display ]]; then tried="an X display (DISPLAY is not set)"; else tried="the X display '$display'"; fi
    if [[ $runtime != unset ]]; then tried+=", the Wayland display 'wayland-0'"; fi
    e2e_expect_no_display "cannot open a window on $tried or the console's graphics card (KMSDRM)"
  done
done
echo "PASS"
