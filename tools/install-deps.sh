#!/usr/bin/env bash
# Installs the Debian packages that building needs, when any of them is missing; with --test
# also what the tests need, with --fuzz what the fuzzing build needs, with --web what the web
# version needs to build and serve, with its online relay (with --test too, its browser tests). Used by play.sh,
# play-web.sh and test.sh; safe to run again. Works on any Debian release from bookworm on:
# no package is pinned to a compiler version; the sanitizer runtime is the one of the
# compiler in use.
set -euo pipefail

test=false fuzz=false web=false
for option in "$@"; do
  case "$option" in
    --test) test=true ;;
    --fuzz) fuzz=true ;;
    --web) web=true ;;
    *)
      echo "usage: $0 [--test] [--fuzz] [--web]" >&2
      exit 2
      ;;
  esac
done
# libwebsockets-dev: the desktop game's connection to the online relay (--host, --join).
packages=(build-essential cmake pkg-config libsdl2-dev libpng-dev zlib1g-dev libwebsockets-dev hershey-fonts-data console-data)
if $test; then
  # nginx, openssl and curl: the relay behind nginx over TLS, with a certificate authority of the test's own;
  # xclip: the desktop host's link read back from the clipboard; nlohmann-json3-dev: the
  # protocol's table of example messages read by the C++ tests.
  packages+=(libgtest-dev nlohmann-json3-dev xvfb xdotool xclip x11-utils x11-apps imagemagick openbox lintian appstream
    desktop-file-utils man-db nginx openssl curl)
fi
if $fuzz; then packages+=(clang); fi
if $web; then
  # The relay for online play (online/server/) is Node.js with Debian's WebSocket module;
  # Terser shortens the names in the page's script (platform/web/minify-script.js).
  packages+=(emscripten python3 nodejs node-ws node-terser)
  # The browser tests: Chromium, and npm for their DevTools client. A Node.js from elsewhere
  # may bring its own npm, which then must not be replaced.
  if $test; then
    packages+=(chromium)
    command -v npm >/dev/null 2>&1 || packages+=(npm)
  fi
fi

installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

# install_missing PACKAGE...: installs those of the packages that are not installed yet.
install_missing() {
  local missing=() package apt_get
  for package in "$@"; do
    installed "$package" || missing+=("$package")
  done
  [[ ${#missing[@]} -eq 0 ]] && return 0

  echo "Installing missing Debian packages: ${missing[*]}"
  if [[ $(id -u) -eq 0 ]]; then
    apt_get=(apt-get)
  elif command -v sudo >/dev/null 2>&1; then
    apt_get=(sudo apt-get)
  else
    echo "Cannot install packages without root. Please run: apt-get install ${missing[*]}" >&2
    exit 1
  fi
  # Another run (a second checkout's tests) may hold the package lock: wait for it.
  apt_get+=(-o DPkg::Lock::Timeout=600)
  if ! { "${apt_get[@]}" update -qq && DEBIAN_FRONTEND=noninteractive "${apt_get[@]}" install -y -qq "${missing[@]}"; }; then
    echo "Installing the packages failed. Please run: apt-get install ${missing[*]}" >&2
    exit 1
  fi
}

# links COMPILER FLAGS: whether the compiler builds and links a program with these flags
# (a fuzzing target when they ask for the fuzzer, whose runtime brings its own main).
links() {
  local compiler=$1 flags=$2 scratch result=0
  scratch=$(mktemp -d)
  if [[ "$flags" == *fuzzer* ]]; then
    echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }'
  else
    echo 'int main() { return 0; }'
  fi >"$scratch/probe.cpp"
  # shellcheck disable=SC2086  # the flags are words
  "$compiler" $flags "$scratch/probe.cpp" -o "$scratch/probe" >/dev/null 2>&1 || result=1
  rm -rf "$scratch"
  return "$result"
}

# The Debian package that holds the sanitizer runtime of this compiler: clang keeps it in
# libclang-rt-N-dev of its own major version N, gcc in libgcc-N-dev.
runtime_package() {
  local compiler=$1 major
  major=$("$compiler" -dumpversion 2>/dev/null | cut -d. -f1)
  [[ "$major" =~ ^[0-9]+$ ]] || return 1
  if "$compiler" --version 2>/dev/null | head -n 1 | grep -qi clang; then
    echo "libclang-rt-$major-dev"
  else
    echo "libgcc-$major-dev"
  fi
}

# ensure_runtime COMPILER FLAGS: installs the runtime the flags need, if the compiler cannot
# link with them yet.
ensure_runtime() {
  local compiler=$1 flags=$2 package
  command -v "$compiler" >/dev/null 2>&1 || {
    echo "The compiler $compiler is not installed." >&2
    exit 1
  }
  links "$compiler" "$flags" && return 0
  package=$(runtime_package "$compiler") || {
    echo "Cannot tell which package holds the runtime of $compiler for $flags." >&2
    exit 1
  }
  install_missing "$package"
  links "$compiler" "$flags" || {
    echo "$compiler still cannot link with $flags after installing $package." >&2
    exit 1
  }
}

install_missing "${packages[@]}"
# The sanitizer run builds with the compiler CMake takes by default (or the one in CXX).
if $test; then ensure_runtime "${CXX:-c++}" "-fsanitize=address,undefined,signed-integer-overflow"; fi
# The fuzzing build is clang's, of whatever version the release has.
if $fuzz; then ensure_runtime "${CXX:-clang++}" "-fsanitize=fuzzer,address,undefined,signed-integer-overflow"; fi
