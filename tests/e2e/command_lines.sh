#!/usr/bin/env bash
# The command lines of the real programs, paletki, paletki-script and paletki-randomplay:
# --help prints the usage on stdout and exits 0, --version prints the version, and an
# unknown option or an argument too many prints the problem and the usage on stderr and
# exits 2 before the program does anything (the game would otherwise, without a display,
# print its graphics error and exit 1).
#
# Usage: bash command_lines.sh PATH_TO_paletki PATH_TO_paletki-script (no display needed).
source "$(dirname "$0")/helpers.bash"
e2e_setup "$@"
RANDOMPLAY=$(dirname "$RUNNER")/paletki-randomplay
[[ -x $RANDOMPLAY ]] || e2e_fail "$RANDOMPLAY is missing"

# run_program CODE PROGRAM ARGUMENT...: runs it without a display in a directory of its own,
# and expects this exit code.
run_program() {
  local code=$1 actual=0
  shift
  (cd "$WORK/run" && env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR "$@" >"$WORK/out" 2>"$WORK/err") || actual=$?
  [[ $actual == "$code" ]] || e2e_fail "$* exited with $actual, expected $code; stderr: $(head -c 500 "$WORK/err")"
}
mkdir "$WORK/run"

for program in "$PALETKI" "$RUNNER" "$RANDOMPLAY"; do
  name=$(basename "$program")
  run_program 0 "$program" --help
  [[ $(head -n 1 "$WORK/out") == "usage: $name"* && ! -s $WORK/err ]] || e2e_fail "$name --help: $(cat "$WORK/out")"
  grep -q -- '--version' "$WORK/out" || e2e_fail "$name --help does not list --version"
  run_program 0 "$program" --version
  [[ $(cat "$WORK/out") =~ ^$name\ [0-9]+\.[0-9]+$ && ! -s $WORK/err ]] || e2e_fail "$name --version: $(cat "$WORK/out")"
  for wrong in "--no-such-option" "--help=x"; do
    run_program 2 "$program" "$wrong"
    [[ ! -s $WORK/out ]] || e2e_fail "$name $wrong printed on stdout: $(cat "$WORK/out")"
    [[ $(head -n 1 "$WORK/err") == "$name: "* ]] && grep -q "^usage: $name" "$WORK/err" ||
      e2e_fail "$name $wrong: stderr $(cat "$WORK/err")"
  done
done
# Arguments the programs do not take. The runner and random play wrote nothing either.
run_program 2 "$PALETKI" game.script
run_program 2 "$RUNNER" a.script b.script
run_program 2 "$RANDOMPLAY" --runs 1 extra
run_program 2 "$RANDOMPLAY" --runs
[[ -z $(ls -A "$WORK/run") ]] || e2e_fail "a wrong command line left files: $(ls -A "$WORK/run")"
# --relay-ca FILE: the authorities of a wss:// relay, looked at before any window opens (the
# game would otherwise say it has no display); a wrong one says why, on stderr alone.
printf 'no certificate here\n' >"$WORK/plain.txt"
truncate -s 17M "$WORK/large.pem"
missing=$WORK/missing.pem
while IFS='|' read -r site file problem; do
  if [[ -z $site ]]; then
    run_program 2 "$PALETKI" --relay-ca "$file"
  else
    run_program 2 "$PALETKI" --host "$site" --relay-ca "$file"
  fi
  [[ ! -s $WORK/out && $(cat "$WORK/err") == *"$problem"* ]] ||
    e2e_fail "--relay-ca $file with '$site': stdout '$(cat "$WORK/out")', stderr '$(cat "$WORK/err")'"
done <<CASES
|$WORK/plain.txt|--relay-ca goes only with --host or --join
http://127.0.0.1:1/|$WORK/plain.txt|--relay-ca goes only with a wss:// relay
https://127.0.0.1:1/|$missing|$missing' of --relay-ca cannot be read
https://127.0.0.1:1/|$WORK|of --relay-ca cannot be read
https://127.0.0.1:1/|$WORK/plain.txt|holds no certificate (PEM)
https://127.0.0.1:1/|$WORK/large.pem|is larger than 16 MiB
CASES
# The manual page tells of every option --help lists.
run_program 0 "$PALETKI" --help
for option in $(grep -o '^  --[a-z-]*' "$WORK/out"); do
  grep -qF -- "${option//-/\\-}" "$(dirname "$0")/../../packaging/paletki.6" || e2e_fail "paletki(6) lacks $option"
done
# The version is the one the manual page and the package carry.
run_program 0 "$PALETKI" --version
version=$(sed -n 's/^\.TH PALETKI 6 [^ ]* "paletki \([^"]*\)".*/\1/p' "$(dirname "$0")/../../packaging/paletki.6")
[[ $(cat "$WORK/out") == "paletki $version" ]] || e2e_fail "paletki --version: $(cat "$WORK/out"), the manual page: $version"
echo "PASS"
