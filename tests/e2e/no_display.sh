#!/usr/bin/env bash
# Without a display the game starts, cannot enter the graphics mode, and its first drawing
# writes the graphics library's error and ends with exit code 1.
#
# Usage: bash no_display.sh PATH_TO_paletki PATH_TO_paletki-script (DISPLAY is not needed).
source "$(dirname "$0")/helpers.bash"
e2e_setup "$@"

message=$'BGI Error: Graphics not initialized (use InitGraph)\n'

# A display number no server has: neither its socket file nor its abstract socket exists.
# Private servers take the lowest free numbers, far below where this starts.
unused_display() {
  local number=9876
  while [[ -e /tmp/.X11-unix/X$number ]] || grep -q "@/tmp/.X11-unix/X$number\$" /proc/net/unix 2>/dev/null; do
    number=$((number + 1))
  done
  echo ":$number"
}

# No display named at all, and a display that names no running server.
for display in "" "$(unused_display)"; do
  (cd "$WORK" && DISPLAY=$display exec env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$PALETKI" \
    >"$WORK/game.out" 2>"$WORK/game.err") &
  GAME_PID=$!
  e2e_expect_exit 1 "$message"
done
echo "PASS"
