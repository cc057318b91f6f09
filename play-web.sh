#!/usr/bin/env bash
# Builds the web version of paletki (installing what it needs) into build-web/site/ and
# serves it, with the relay for online play beside it, printing the address to open:
#   ./play-web.sh [--port N] [--lan | --bind ADDRESS]   # serves it, on 127.0.0.1 by default
#   ./play-web.sh --build                               # only builds it
# --port N serves it on port N (an installed app belongs to its address: the same port each
# time keeps it), else on a free port the system chooses. --lan serves it on every address
# of the machine and prints the one of each network address, for the other machines of the
# network; --bind ADDRESS on that address alone. The site is static: any web server can
# serve the folder, and the relay can run on its own (./serve-online.sh, see the README).
set -euo pipefail
cd "$(dirname "$0")"
usage() {
  echo "Usage: $0 [--build | [--port N] [--lan | --bind ADDRESS]]" >&2
  exit 2
}
port=0
where=()
build_only=false
while (($#)); do
  case "$1" in
    --build) build_only=true ;;
    --port)
      [[ $# -ge 2 && "$2" =~ ^[0-9]{1,5}$ ]] && ((10#$2 >= 1 && 10#$2 <= 65535)) || usage
      port=$((10#$2))
      shift
      ;;
    --lan)
      ((${#where[@]} == 0)) || usage
      where=(--lan)
      ;;
    --bind)
      # An IPv4 or IPv6 address; the relay checks it closely.
      [[ $# -ge 2 && ("$2" =~ ^[0-9.]+$ || "$2" =~ ^[0-9A-Fa-f:.]*:[0-9A-Fa-f:.]*$) ]] && ((${#where[@]} == 0)) ||
        usage
      where=(--bind "$2")
      shift
      ;;
    *) usage ;;
  esac
  shift
done
[[ $build_only == false || ($port == 0 && ${#where[@]} == 0) ]] || usage
tools/install-deps.sh --web
tools/build-web.sh
echo "The web version is in build-web/site/"
[[ $build_only == true ]] && exit 0

# The port asked for, or a free one chosen by the system, and the address printed by the
# server itself: the relay serves the site too, so the page finds it at its own address.
if ((${#where[@]} == 0)); then
  # From 127.0.0.1 the browser allows the service worker: the page installs as an app and
  # plays offline after its first load.
  echo "Serving it; open the address below in a browser (it can install the page as an app,"
  echo "which then plays offline too); press Ctrl+C to stop."
else
  # A room's link names the address its page was opened at: the machine's own player opens
  # a network address too, or the link it sends would lead the other machine to itself.
  echo "Serving it to the network; open an address below in a browser on any machine of the"
  echo "network, this one too (a room's link names the address its page was opened at);"
  echo "anyone on the network can open it. Press Ctrl+C to stop."
fi
exec ./serve-online.sh --port "$port" "${where[@]}" --site build-web/site
