#!/usr/bin/env bash
# Two desktop games in a room through a proxy before the relay that breaks both connections
# at once: both say they lost it and take it up again by themselves (the page's words on
# stderr), and the game goes on where it stood: the host's keys after that leave the title
# screen and start "2 Graczy" on both, with the same pictures on both sides and in the
# runner's replay of the guest's recording. SIGTERM then ends both.
#
# Usage: bash online_reconnect.sh PATH_TO_paletki PATH_TO_paletki-script
source "$(dirname "$0")/helpers.bash"
source "$(dirname "$0")/online_helpers.bash"
e2e_setup "$@"
e2e_private_server 1280x1024x24
online_start_relay
node "$(dirname "$0")/online-proxy.js" "${RELAY_BASE##*:}" >"$WORK/proxy.out" 2>"$WORK/proxy.err" &
PROXY_PID=$!
E2E_SERVER_PIDS+=("$PROXY_PID")
online_wait_for_line "$WORK/proxy.out" proxy "the proxy listening"
proxy="http://127.0.0.1:$(awk '{print $2}' "$WORK/proxy.out")/"

online_start_player host --host "$proxy" --record "$WORK/host.rec" --record-frames "$WORK/host.frames"
online_wait_for_line "$WORK/host.out" '#room=' "the host's link"
online_start_player guest --join "$(head -n 1 "$WORK/host.out")" --record "$WORK/guest.rec" \
  --record-frames "$WORK/guest.frames"
online_wait_for_line "$WORK/host.err" 'Grasz prawą paletką' "the host playing"
online_wait_for_line "$WORK/guest.err" 'Grasz lewą paletką' "the guest playing"

kill -USR1 "$PROXY_PID"
lost='Utracono połączenie z serwerem gry. Łączę ponownie…'
for name in host guest; do
  online_wait_for_line "$WORK/$name.err" "$lost" "the $name's connection lost"
done
# Back: the notice of playing again after the loss's.
for name in host:'Grasz prawą paletką' guest:'Grasz lewą paletką'; do
  file="$WORK/${name%%:*}.err"
  deadline=$((SECONDS + E2E_TIMEOUT))
  until sed -n "/$lost/,\$p" "$file" | grep -qF "${name#*:}"; do
    ((SECONDS < deadline)) || e2e_fail "the ${name%%:*} did not play again after the loss: $(cat "$file")"
    sleep 0.1
  done
done

WINDOW=$(online_window "$host_PID")
e2e_keys space Down Return
# The match's star field (2.4 s) to its court, which waits for the serve: game time passes
# on both (a checkpoint every 100 ms).
for name in host guest; do
  deadline=$((SECONDS + E2E_TIMEOUT))
  until (($(wc -l <"$WORK/$name.frames") > 20)); do
    ((SECONDS < deadline)) || e2e_fail "the $name's game did not go on into the match"
    sleep 0.1
  done
done
kill -TERM "$guest_PID"
online_wait_for_exit "$guest_PID" 0 "the guest after SIGTERM"
online_wait_for_line "$WORK/host.err" 'Drugi gracz wyszedł z gry.' "the host told"
kill -TERM "$host_PID"
online_wait_for_exit "$host_PID" 3 "the host after SIGTERM, the room over"
grep -qF 'Obraz u obu graczy' "$WORK/host.err" "$WORK/guest.err" && e2e_fail "the pictures differed"
# The host's room ended under its game: the rule that fired on stderr, and its recording
# ends there with it, a script the runner reads.
ended='the room ended: the relay ended the room (reason 1, side 1)'
grep -qxF "paletki: $ended" "$WORK/host.err" || e2e_fail "the host did not say why the room ended: $(cat "$WORK/host.err")"
tail -n 1 "$WORK/host.rec" | grep -qE "^end [0-9]+ # ${ended//[()]/.}\$" ||
  e2e_fail "the host's recording does not end where the room did: $(tail -n 1 "$WORK/host.rec")"
"$(dirname "$PALETKI")/paletki-online-replay" "$WORK/host.rec" >/dev/null || e2e_fail "the host's recording is not a script"

sed 's/^frame //' "$WORK/host.frames" >"$WORK/host.pictures"
sed 's/^frame //' "$WORK/guest.frames" >"$WORK/guest.pictures"
"$(dirname "$PALETKI")/paletki-online-replay" "$WORK/guest.rec" >"$WORK/replay.pictures" || e2e_fail "the replay failed"
common=$(($(wc -l <"$WORK/host.pictures") < $(wc -l <"$WORK/guest.pictures") ? $(wc -l <"$WORK/host.pictures") : $(wc -l <"$WORK/guest.pictures")))
for other in host replay; do
  cmp -s <(head -n "$common" "$WORK/guest.pictures") <(head -n "$common" "$WORK/$other.pictures") ||
    e2e_fail "the guest's pictures and the $other's differ"
done
echo "PASS: both connections broken and taken up again; the game went on, $common checkpoints the same on both"
