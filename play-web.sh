#!/usr/bin/env bash
# Builds the web version of paletki (installing what it needs) into build-web/site/ and
# serves it on 127.0.0.1 for a local try, with the relay for online play beside it,
# printing the address; --build only builds; --port N serves it on port N (an installed app
# belongs to its address: the same port each time keeps it), else on a free port the system
# chooses. The site is static: any web server can serve the folder, and the relay can run
# on its own (./serve-online.sh, see the README).
set -euo pipefail
cd "$(dirname "$0")"
usage() {
  echo "Usage: $0 [--build | --port N]" >&2
  exit 2
}
port=0
case "${1:-}" in
  "" | --build) [[ $# -le 1 ]] || usage ;;
  --port)
    [[ $# -eq 2 && "$2" =~ ^[0-9]{1,5}$ ]] && ((10#$2 >= 1 && 10#$2 <= 65535)) || usage
    port=$((10#$2))
    ;;
  *) usage ;;
esac
tools/install-deps.sh --web
tools/build-web.sh
echo "The web version is in build-web/site/"
[[ "${1:-}" == --build ]] && exit 0

# The port asked for, or a free one chosen by the system, and the address printed by the
# server itself: the relay serves the site too, so the page finds it at its own address.
# From 127.0.0.1 the browser allows the service worker: the page installs as an app and
# plays offline after its first load.
echo "Serving it; open the address below in a browser (it can install the page as an app,"
echo "which then plays offline too); press Ctrl+C to stop."
exec ./serve-online.sh --port "$port" --site build-web/site
