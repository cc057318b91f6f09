#!/usr/bin/env bash
# Builds bench/online/lws-forwarder.c (the plain forwarder on Debian's libwebsockets that
# bench/online/relay-load.js measures beside the relay) into OUT (build/lws-forwarder by
# default). Only when asked: nothing of the game needs it.
#   bench/online/build-lws-forwarder.sh [OUT]
set -euo pipefail
cd "$(dirname "$0")/../.."
out="${1:-build/lws-forwarder}"
mkdir -p "$(dirname "$out")"
# shellcheck disable=SC2046
cc -std=c11 -O2 -g -Wall -Wextra -Werror -o "$out" bench/online/lws-forwarder.c $(pkg-config --cflags --libs libwebsockets)
echo "$out"
