#!/usr/bin/env bash
# The secure path as a public server has it: Debian's nginx in front of the site and the
# relay over TLS, configured as online/server/nginx-example.conf (secure_site.bash), with a
# certificate of an authority made for the test. `paletki --host https://.../paletki/
# --relay-ca AUTHORITY` opens a room on the relay through nginx (wss://) and prints its
# link; a headless Chromium, told to take that authority's key, opens the link and plays the
# left side (page-guest.js --point): the desktop chooses "2 Graczy", the page serves, and the
# rally runs to a point. Both sides' picture hashes agree checkpoint for checkpoint. A
# desktop that trusts the system's authorities alone, or another authority, or that meets a
# certificate of another name, never enters a room: the connection is refused until the game
# gives up.
#
# Usage: bash desktop_hosts_page_tls.sh PATH_TO_paletki PATH_TO_paletki-script, with the
# browser tests' environment (PALETKI_WEB_SITE, NODE_PATH).
here=$(dirname "$0")
source "$here/../helpers.bash"
source "$here/../match_helpers.bash"
source "$here/../online_helpers.bash"
source "$here/desktop_page_helpers.bash"
source "$here/secure_site.bash"
e2e_setup "$@"
[[ -d "${PALETKI_WEB_SITE:-}" ]] || e2e_fail "PALETKI_WEB_SITE must name the web site"
command -v openssl >/dev/null && command -v curl >/dev/null || e2e_fail "openssl and curl are missing"
e2e_private_server 1280x1024x24
online_start_relay
secure_make_authority
secure_sign here IP:127.0.0.1
secure_sign elsewhere DNS:elsewhere.test
secure_start_nginx "$PALETKI_WEB_SITE" "${RELAY_BASE#http://}" elsewhere
elsewhere=$SECURE_SITE
secure_start_nginx "$PALETKI_WEB_SITE" "${RELAY_BASE#http://}" here

# The site as the browser takes it: the types the install and WebAssembly need, over TLS.
for file in index.html paletki.wasm manifest.webmanifest; do
  curl -s --cacert "$WORK/tls/authority.pem" -o /dev/null -w '%{content_type}\n' "$SECURE_SITE$file"
done >"$WORK/types"
[[ "$(cat "$WORK/types")" == $'text/html\napplication/wasm\napplication/manifest+json' ]] ||
  e2e_fail "nginx served the types $(cat "$WORK/types")"
# The README's check of a relay, trusting the test's authority.
eval "$(sed -n '/^ *relay_answers() {/,/; }$/p' "$here/../../../README.md")"
[[ $(type -t relay_answers) == function ]] || e2e_fail "the README has no relay_answers"
answer=$(CURL_CA_BUNDLE=$WORK/tls/authority.pem relay_answers "${SECURE_SITE}online" 2>/dev/null | tr -d '\r' || true)
[[ $answer == "HTTP/1.1 101 Switching Protocols" ]] || e2e_fail "the README's check answered '$answer'"

e2e_start_game --host "$SECURE_SITE" --relay-ca "$WORK/tls/authority.pem" --record-frames "$WORK/desktop.frames"
online_wait_for_line "$WORK/game.out" '#room=' "the desktop's link"
link=$(head -n 1 "$WORK/game.out")
[[ "$link" =~ ^${SECURE_SITE//./\\.}#room=[a-z2-9]{16}$ ]] || e2e_fail "the desktop printed '$link'"

node "$here/page-guest.js" "$link" "$WORK" --point --trust-spki "$SECURE_AUTHORITY_SPKI" >"$WORK/page.out" \
  2>"$WORK/page.err" &
PAGE_PID=$!
E2E_SERVER_PIDS+=("$PAGE_PID")
online_wait_for_line "$WORK/page.out" playing "the page in the room" 120
desktop_chooses_two_players
online_wait_for_line "$WORK/page.out" point "the page's point" 240

# The same pictures: the page's hashes are the desktop's.
desktop_shows_the_pages_pictures
checkpoints=$PAGE_CHECKPOINTS
desktop_told_the_page_left

# Without the authority, with another one, or for a certificate of another name, the
# relay's certificate is refused: no room.
openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -keyout "$WORK/other.key" \
  -out "$WORK/other.pem" -days 2 -subj "/CN=another authority" >"$WORK/openssl.log" 2>&1 ||
  e2e_fail "openssl: $(cat "$WORK/openssl.log")"
online_start_player system --host "$SECURE_SITE"
online_start_player other --host "$SECURE_SITE" --relay-ca "$WORK/other.pem"
online_start_player name --host "$elsewhere" --relay-ca "$WORK/tls/authority.pem"
for name in system other name; do
  online_wait_for_line "$WORK/$name.err" 'Nie udało się połączyć z serwerem gry.' "the $name case's room" 60
  ! grep -q 'Pokój otwarty' "$WORK/$name.err" || e2e_fail "the $name case's desktop opened a room: $(cat "$WORK/$name.err")"
done
echo "PASS: the desktop and the page played over TLS through nginx, $checkpoints checkpoints the same on both; without the authority, with another, for another name: no room"
