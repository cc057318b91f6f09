#!/usr/bin/env bash
# The desktop game tells the person of its room in the window itself, in full screen, and
# never over the game's picture while it is played (also through SDL's renderer, on a
# screen of 30 bits, where the link is looked for too). The host, on a 5:4 screen (1280 x 1024:
# the picture 1280 x 960 between two bands of 32 rows): before the guest comes, the link on
# one line in yellow among the notices, and on the clipboard; once they play, the picture
# exactly the runner's, the input delay in the band above it and the notice below, which
# says so when the game waits for the other side. The guest, on a 4:3 screen (1280 x 960, no
# band): the runner's picture and nothing over it while they play; while its game waits,
# the notice over the picture's top border (its 60 rows above the court) and nothing else.
#
# Usage: bash online_notices.sh PATH_TO_paletki PATH_TO_paletki-script
source "$(dirname "$0")/helpers.bash"
source "$(dirname "$0")/online_helpers.bash"
e2e_setup "$@"
command -v xclip >/dev/null || e2e_fail "xclip is missing (tools/install-deps.sh --test installs it)"
e2e_private_server 1280x960x24
guest_display=$DISPLAY
e2e_private_server 1280x1024x30
deep_display=$DISPLAY  # 30 bits: SDL's renderer draws the picture and the notice
e2e_private_server 1280x1024x24
host_display=$DISPLAY
online_start_relay

declare -A colour=([white]=FFFFFF [yellow]=FFFF55 [grey]=AAAAAA)
picture=1280x960+0+32  # the host's picture on its screen
border=1280x60+0+0     # the guest's picture's top border
below_border=1280x900+0+60

# shot DISPLAY FILE: what that X server shows.
shot() {
  DISPLAY=$1 import -silent -window root -depth 8 "png:$2"
}

# ink FILE COLOUR [CROP]: the box (WxH+X+Y) around the pixels of that colour; 0x0+... if none.
ink() {
  convert "$1" ${3:+-crop "$3" +repage} -fill black +opaque "#${colour[$2]}" -format '%@' info: 2>/dev/null
}

has_ink() {
  [[ $(ink "$@") != 0x0+* ]]
}

# same FILE CROP OTHER [OTHER_CROP]: whether the two regions hold the same pixels.
same() {
  convert "$1" -crop "$2" +repage "png24:$WORK/one.png"
  convert "$3" ${4:+-crop "$4" +repage} "png24:$WORK/other.png"
  [[ $(e2e_differing_pixels "$WORK/one.png" "$WORK/other.png") == 0 ]]
}

# poll WHAT CONDITION...: polls until the command holds.
poll() {
  local what=$1 deadline=$((SECONDS + E2E_TIMEOUT))
  shift
  until "$@"; do
    ((SECONDS < deadline)) || {
      cp "$WORK/host.png" "$WORK/seen.png" 2>/dev/null || true
      e2e_fail "$what"
    }
    sleep 0.1
  done
}

# title_matches DISPLAY PID PATTERN: whether that game's window's title matches.
title_matches() {
  local window
  window=$(DISPLAY=$1 xdotool search --all --onlyvisible --pid "$2" --name '^Paletki' 2>/dev/null | head -n 1) || return 1
  [[ $(DISPLAY=$1 xdotool getwindowname "$window" 2>/dev/null) =~ $3 ]]
}

# key DISPLAY PID KEY: a real key press in that game's window.
key() {
  local window
  window=$(DISPLAY=$1 online_window "$2")
  DISPLAY=$1 xdotool windowfocus --sync "$window" key "$3"
}

e2e_expected_picture title $'snap 3000 title.png'
e2e_expected_window "$WORK/title.png" 1280 960 fill "$WORK/title-960.png"

online_start_player host --host "$RELAY_BASE/"
online_wait_for_line "$WORK/host.out" '#room=' "the host's link"
link=$(head -n 1 "$WORK/host.out")

# link_shown DISPLAY LINK: the link on one line, as many 8-pixel cells wide (scaled alike)
# as it has characters, the notice above it, the clipboard's line below.
link_shown() {
  local box width height x y scale length=${#2}
  shot "$1" "$WORK/host.png"
  box=$(ink "$WORK/host.png" yellow)
  IFS='x+' read -r width height x y <<<"$box"
  ((width > 0)) || return 1
  scale=$(((width + 4 * length) / (8 * length)))
  ((scale >= 1 && height <= 11 * scale && width > (8 * length - 8) * scale && width <= 8 * length * scale)) &&
    has_ink "$WORK/host.png" white "1280x${y}+0+0" && has_ink "$WORK/host.png" grey "1280x$((1024 - y - height))+0+$((y + height))"
}
# clipboard_holds DISPLAY LINK
clipboard_holds() {
  [[ $(DISPLAY=$1 timeout 5 xclip -o -selection clipboard 2>/dev/null) == "$2" ]]
}
poll "the link in the host's window before the guest came" link_shown "$host_display" "$link"
poll "the clipboard never held the link" clipboard_holds "$host_display" "$link"

export DISPLAY=$deep_display
online_start_player deep --host "$RELAY_BASE/"
export DISPLAY=$host_display
online_wait_for_line "$WORK/deep.out" '#room=' "the link at 30 bits"
poll "the link in the window at 30 bits" link_shown "$deep_display" "$(head -n 1 "$WORK/deep.out")"

export DISPLAY=$guest_display
online_start_player guest --join "$link"
export DISPLAY=$host_display
online_wait_for_line "$WORK/host.err" 'Grasz prawą paletką' "the host playing"
online_wait_for_line "$WORK/guest.err" 'Grasz lewą paletką' "the guest playing"

# Playing: the host's picture the runner's, the delay above it, the notice below; the
# guest's screen the runner's picture, and nothing else.
playing_shown() {
  shot "$host_display" "$WORK/host.png"
  shot "$guest_display" "$WORK/guest.png"
  same "$WORK/host.png" "$picture" "$WORK/title-960.png" && has_ink "$WORK/host.png" grey 1280x32+0+0 &&
    has_ink "$WORK/host.png" white 1280x32+0+992 && same "$WORK/guest.png" 1280x960+0+0 "$WORK/title-960.png"
}
poll "the title screen in both windows, the delay and the notice in the host's bands" playing_shown
cp "$WORK/host.png" "$WORK/host-playing.png"

# The host waits for the guest, stopped: a key there needs the guest's keys up to it.
kill -STOP "$guest_PID"
key "$host_display" "$host_PID" Return
poll "the host's title never said it waits" title_matches "$host_display" "$host_PID" 'Czekam na drugiego gracza|Drugi gracz stracił'
waiting_in_band() {
  shot "$host_display" "$WORK/host.png"
  same "$WORK/host.png" "$picture" "$WORK/title-960.png" && has_ink "$WORK/host.png" white 1280x32+0+992 &&
    ! same "$WORK/host.png" 1280x32+0+992 "$WORK/host-playing.png" 1280x32+0+992
}
poll "the host's band never told of the wait, or the picture changed" waiting_in_band
kill -CONT "$guest_PID"
poll "the host's game never went on" title_matches "$host_display" "$host_PID" 'Grasz prawą'

# Both the same picture; then the guest waits for the host, stopped.
in_step() {
  shot "$host_display" "$WORK/host.png"
  shot "$guest_display" "$WORK/guest.png"
  same "$WORK/guest.png" 1280x960+0+0 "$WORK/host.png" "$picture"
}
poll "the two windows never showed the same picture" in_step
cp "$WORK/guest.png" "$WORK/guest-before.png"
kill -STOP "$host_PID"
key "$guest_display" "$guest_PID" Down
poll "the guest's title never said it waits" title_matches "$guest_display" "$guest_PID" 'Czekam na drugiego gracza|Drugi gracz stracił'
waiting_over_border() {
  shot "$guest_display" "$WORK/guest.png"
  has_ink "$WORK/guest.png" white "$border" && same "$WORK/guest.png" "$below_border" "$WORK/guest-before.png" "$below_border"
}
poll "the guest's border never told of the wait, or more than the border changed" waiting_over_border
kill -CONT "$host_PID"
poll "the notice never left the guest's picture once its game went on" in_step
echo "PASS: the link in the window and on the clipboard; the delay and the notices in the bands or, while the game waits, over the border only"
