#!/usr/bin/env bash
# RARAD's texts from a shell: into a pipe the option help, the statistics and the messages
# are plain lines (no colour sequences, no carriage returns), with the exit codes of the
# lister, the parameter error on standard error; on a terminal they are coloured, and
# NO_COLOR leaves the colours out there too.
set -u
bin=$(cd "${1:?usage: rarad_lines.sh <bindir>}" && pwd)
source "$(dirname "$0")/config.bash"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

fail() {
  echo "FAIL: $*"
  exit 1
}

esc=$'\x1b'
cr=$'\r'
# piped ARGS: rarad's output through a pipe into $out, its exit code into $rc.
piped() {
  out=$("$bin/rarad" "$@" | cat; exit "${PIPESTATUS[0]}")
  rc=$?
}
plain() { [[ $1 != *"$esc"* && $1 != *"$cr"* ]]; }

# Without a configuration the help is there; the statistics are not.
piped /H
[[ $rc == 1 ]] || fail "rarad /H: exit code $rc"
plain "$out" || fail "rarad /H | cat holds escapes or CR"
grep -qx '  /LPF  <wild>    ispis po imenu datoteke' <<<"$out" || fail "rarad /H: $out"
out=$("$bin/rarad" /INFO)
[[ $? == 0 ]] || fail "missing configuration: exit code"
grep -qx 'Startaj ZAVI.EXE za setiranje parametara...' <<<"$out" || fail "no config: $out"

# The catalogue in the current directory.
write_config DORVEX.CFG PATH_KATALOGA=.
# Two programs of 10000 and 20000 bytes; one disk of 1457664 bytes, 457664 free.
program() { zeros 96; printf "$1"; zeros 8; }
{ program '\x10\x27\x00\x00'; program '\x20\x4e\x00\x00'; } >POPIS.CSP
{ zeros 35; printf '\x00\x3e\x16\x00\xc0\xfb\x06\x00'; zeros 5; } >POPIS.CSD

piped /INFO
[[ $rc == 1 ]] || fail "rarad /INFO: exit code $rc"
plain "$out" || fail "rarad /INFO | cat holds escapes or CR"
for line in 'IME KATALOGA: POPIS' 'Broj upisanih programa: 2' 'Ukupna duzina programa: 30,000 By' \
  'Ukupni kapacitet disketa: 1,457,664 By' 'Ukupni zauzeti prostor  : 1,000,000 By'; do
  grep -qxF "$line" <<<"$out" || fail "rarad /INFO: no \"$line\" in: $out"
done
piped /info /K OTHER
grep -qx 'IME KATALOGA: OTHER' <<<"$out" || fail "/K: $out"
grep -qx 'Broj upisanih programa: 0' <<<"$out" || fail "/K OTHER counts: $out"

# A wrong parameter: its message on standard error and exit code 2, the closing screen as ever.
piped /X 2>err.txt
[[ $rc == 2 ]] || fail "rarad /X: exit code $rc"
plain "$out" || fail "rarad /X | cat holds escapes or CR"
[[ $(cat err.txt) == 'GRESKA!!!! Unjeli ste krivi parametar. (/H ili /? za help) ' ]] ||
  fail "rarad /X: $(cat err.txt)"
grep -q 'GRESKA' <<<"$out" && fail "rarad /X: the message on standard output"
grep -qx 'Upisi RARAD /? za komandne opcije.... ' <<<"$out" || fail "rarad /X: no closing"

# On a terminal: colours, unless NO_COLOR is set.
command -v script >/dev/null || { echo "SKIP: no script(1) for a terminal"; exit 0; }
out=$(TERM=xterm script -qec "$bin/rarad /INFO" /dev/null)
[[ $out == *"$esc["* ]] || fail "no colours on a terminal"
out=$(NO_COLOR=1 TERM=xterm script -qec "$bin/rarad /INFO" /dev/null)
[[ $out != *"$esc"* ]] || fail "colours despite NO_COLOR"
grep -q 'Broj upisanih programa: 2' <<<"$out" || fail "NO_COLOR on a terminal: $out"
echo PASS
