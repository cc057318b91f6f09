#!/usr/bin/env bash
# bench/web/sizes.sh [BUILD [TARGET]]: where the bytes of the web build's wasm go, by section,
# by source file and by function (bench/web/wasm-sizes.js). Links TARGET (paletki-web, or
# paletki-online-web) of the web build BUILD (build-web, as tools/build-web.sh makes it)
# once more, as the build does but with a symbol map, into a folder of its own: the site
# is left as it is. A breakdown, not a figure with a target (bench/run-web.sh measures the
# site's sizes).
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(realpath "${1:-build-web}")
target=${2:-paletki-web}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
link=$(sed -E "s#-o \.\./site/[a-z-]+\.js#-o $work/game.js --emit-symbol-map#" "$build/programs/CMakeFiles/$target.dir/link.txt")
(cd "$build/programs" && NODE_PATH=/usr/share/nodejs eval "$link")
libraries=/usr/share/emscripten/cache/sysroot/lib/wasm32-emscripten
# The system libraries the link takes, link-time optimised or not, as the build was made.
grep -q -- "-flto" "$build/programs/CMakeFiles/$target.dir/link.txt" && libraries=$libraries/lto
# The objects the link takes: the target's own, and those of each of its libraries
# (FOLDER/libNAME.a holds FOLDER/CMakeFiles/NAME.dir/...).
objects=()
for object in $(tr -d '"' < "$build/programs/CMakeFiles/$target.dir/objects1"); do
  objects+=("$build/programs/$object")
done
for library in $(cat "$build/programs/CMakeFiles/$target.dir/linkLibs.rsp"); do
  folder=$(dirname "$build/programs/$library")
  name=$(basename "$library" .a)
  mapfile -t -O "${#objects[@]}" objects < <(find "$folder/CMakeFiles/${name#lib}.dir" -name '*.o')
done
node bench/web/wasm-sizes.js "$work/game.wasm" "$work/game.js.symbols" --build "$build" --top 30 "${objects[@]}" \
  "$libraries"/libc++-noexcept.a "$libraries"/libc++abi-noexcept.a "$libraries"/libc.a "$libraries"/libemmalloc.a \
  "$libraries"/libcompiler_rt.a
