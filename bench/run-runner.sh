#!/usr/bin/env bash
# bench/run-runner.sh: what the longest scripts cost the runner. For 64 MiB (the most it
# reads) of each kind of shortest line, its peak resident memory over the script's size and
# its wall time; and the time one snapshot takes to write. Prints a table. A benchmark, not
# a test: nothing fails on a slow machine, but a run that does not end as its script must
# is reported and ends the benchmark with exit code 1.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh --test
build=${PALETKI_BUILD_DIR:-build}
# peak-memory is built with the tests, which measure the runner with it too.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPALETKI_TESTS=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target paletki-script peak-memory >/dev/null
runner=$PWD/$build/paletki-script
peak=$PWD/$build/peak-memory
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
size=$((64 << 20))

yes 'break 0' | head -c "$size" >"$work/breaks.script" || true
yes 'key 0 1' | head -c "$size" >"$work/keys.script" || true
{ printf 'key 0'; yes ' 1' | tr -d '\n' | head -c $((size - 6)) || true; printf '\n'; } >"$work/one-line.script"
awk -v size="$size" 'BEGIN { for (n = 0; s + 20 <= size; n++) { l = "key " n " 1"; print l; s += length(l) + 1 } }' \
  >"$work/rising.script"
yes '# a comment' | head -c "$size" >"$work/comments.script" || true

broken=0
printf '%-34s %12s %10s %9s\n' "script (64 MiB)" "peak (KiB)" "x size" "wall (s)"
# run NAME DESCRIPTION EXIT-CODE LAST-LINE: the script's figures, and whether it ended as it must.
run() {
  local name=$1 what=$2 code=$3 last=$4 start end kib status=0 out
  start=$(date +%s%N)
  kib=$("$peak" "$runner" "$work/$name.script") || kib=0
  end=$(date +%s%N)
  out=$("$runner" "$work/$name.script" 2>&1) || status=$?
  if [[ $kib == 0 || $status != "$code" || ${out##*$'\n'} != $last* ]]; then
    echo "BROKEN: $what ended with $status and '${out##*$'\n'}', not $code and '$last...'" >&2
    broken=1
  fi
  awk -v what="$what" -v kib="$kib" -v size="$size" -v ns=$((end - start)) \
    'BEGIN { printf "%-34s %12d %10.2f %9.2f\n", what, kib, kib * 1024 / size, ns / 1e9 }'
}
run breaks "break 0, 8 M lines" 255 "^C"
run keys "key 0 1, 8 M lines" 0 "waiting for a key"
run one-line "key 0 1 1 1 ..., one line" 0 "waiting for a key"
run rising "key T 1, T = 0, 1, 2, ..." 0 "waiting for a key"
run comments "comments only" 0 "waiting for a key"

# The snapshot: 1000 of the title screen, taken at the run's end.
{
  echo 'press 0 Space'
  for i in $(seq 1000); do echo "snap 0 $work/snap-$i.png"; done
} >"$work/snaps.script"
start=$(date +%s%N)
out=$("$runner" "$work/snaps.script" 2>&1) || true
end=$(date +%s%N)
if [[ $out != "waiting for a key at 0 ms" || ! -s $work/snap-1000.png ]]; then
  echo "BROKEN: the snapshots' run said '$out'" >&2
  broken=1
fi
awk -v ns=$((end - start)) 'BEGIN { printf "one snapshot of the title screen: %.1f ms (1000 in %.2f s)\n", ns / 1e6 / 1000, ns / 1e9 }'
exit "$broken"
