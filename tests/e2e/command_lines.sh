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
# The version is the one the manual page and the package carry.
run_program 0 "$PALETKI" --version
version=$(sed -n 's/^\.TH PALETKI 6 [^ ]* "paletki \([^"]*\)".*/\1/p' "$(dirname "$0")/../../packaging/paletki.6")
[[ $(cat "$WORK/out") == "paletki $version" ]] || e2e_fail "paletki --version: $(cat "$WORK/out"), the manual page: $version"
echo "PASS"
