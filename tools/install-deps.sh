#!/usr/bin/env bash
# Installs the Debian packages that building (and, with --test, testing) needs, when any
# of them is missing. Used by play.sh and test.sh; safe to run again.
set -euo pipefail

packages=(build-essential cmake pkg-config libsdl2-dev libpng-dev zlib1g-dev hershey-fonts-data console-data)
if [[ "${1:-}" == "--test" ]]; then
  packages+=(libgtest-dev xvfb xdotool x11-utils x11-apps imagemagick clang libclang-rt-14-dev)
fi

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing missing Debian packages: ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then
  apt_get=(apt-get)
elif command -v sudo >/dev/null 2>&1; then
  apt_get=(sudo apt-get)
else
  echo "Cannot install packages without root. Please run: apt-get install ${missing[*]}" >&2
  exit 1
fi
if ! { "${apt_get[@]}" update -qq && DEBIAN_FRONTEND=noninteractive "${apt_get[@]}" install -y -qq "${missing[@]}"; }; then
  echo "Installing the packages failed. Please run: apt-get install ${missing[*]}" >&2
  exit 1
fi
