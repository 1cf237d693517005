#!/usr/bin/env bash
# ZAVI under hostile data and signals in a real terminal: descriptions full of BEL, BS, CR
# and ESC bytes paint as fast as plain ones and show as glyphs; a pasted Esc is no key;
# SIGUSR1 and SIGALRM give the terminal back in line mode on its normal screen; TERM=dumb
# gets one line and exit code 1.
set -u
bin=$(cd "${1:?usage: terminal_holds.sh <bindir>}" && pwd)
source "$(dirname "$0")/keyecho_tmux.bash"
source "$(dirname "$0")/config.bash"
work=$(mktemp -d)
trap 'cleanup; rm -rf "$work"' EXIT

# make_dir NAME DESCRIPTION-PRINTF-FORMAT: 30 files, each described by the format.
make_dir() {
  mkdir -p "$work/$1"
  write_config "$work/$1/DORVEX.CFG"
  local i
  for ((i = 10; i < 40; i++)); do
    printf 'x' >"$work/$1/F$i.TXT"
    printf "F$i.TXT $2\r\n" "$i" >>"$work/$1/DESCRIPT.ION"
  done
}
make_dir CLEAN 'opis broj %s kraj'
make_dir HOSTILE 'a\a\a\ab\bc\rd\033[2Je%s'

totals_shown() { screen_has " Oznaceno : 0 bajta u 0 datoteka" && screen_has "  F25      TXT"; }

# paint DIR: starts ZAVI in DIR; painted_ms: milliseconds until its full panel showed.
paint() {
  local start end
  start=$(date +%s%N)
  start_pane "cd '$work/$1' && env TERM=xterm-256color '$bin/zavi'"
  wait_until 20 totals_shown || fail "$1: no panel"
  end=$(date +%s%N)
  painted_ms=$(((end - start) / 1000000))
}

paint CLEAN
clean_ms=$painted_ms
screen_has "opis broj 10 kraj" || fail "clean: no description"
tmux_ send-keys Escape
expect_exit 0
paint HOSTILE
hostile_ms=$painted_ms
# BEL, BS and ESC as their CP437 glyphs; the reader drops the CR of a line.
screen_has "a•••b◘cd←[2Je10" || fail "hostile: the control bytes are not shown as glyphs"
[[ $(tmux_ capture-pane -p | head -n 1) == " (F1-Help)  (ESC-Izlaz)"* ]] ||
  fail "hostile: the screen moved"
((hostile_ms <= clean_ms + 1000)) ||
  fail "hostile descriptions took ${hostile_ms} ms to paint, clean ones ${clean_ms} ms"
# Pasted text is text: the Esc bytes in it do not end the program, a real Esc does.
tmux_ set-buffer "$(printf 'o\033\033r\r')"
tmux_ paste-buffer -p
sleep 0.5
pane_has "EXIT=" && fail "a pasted Esc ended the program"
tmux_ send-keys Escape
expect_exit 0

# A fatal signal with nobody to catch it: the terminal comes back usable.
for sig in USR1 ALRM; do
  rm -f "$work/CLEAN/pid"
  start_pane "cd '$work/CLEAN' && bash -c 'echo \$\$ >pid; exec env TERM=xterm-256color \"$bin/zavi\"'"
  wait_until 20 totals_shown || fail "$sig: no panel"
  kill -"$sig" "$(cat "$work/CLEAN/pid")"
  wait_for "EXIT=$((128 + $(kill -l "$sig")))"
  wait_until 5 pane_has "icanon" || fail "$sig: no stty report"
  pane_has "-icanon" && fail "$sig: line editing not restored"
  [[ $(tmux_ display -p '#{alternate_on}') == 0 ]] || fail "$sig: still on the alternate screen"
done

# stty -a itself, for echo as well as icanon.
start_pane "cd '$work/CLEAN' && env TERM=xterm-256color '$bin/zavi' & sleep 2; kill -USR1 %1; wait; stty -a | tr ' ' '\n' | grep -Ex -- '-?(echo|icanon)' | tr '\n' ' '; echo MODES"
wait_for "MODES"
pane_has "icanon echo MODES" || fail "USR1: modes are $(pane_text | grep MODES)"

start_pane "cd '$work/CLEAN' && env TERM=dumb '$bin/zavi' >out 2>&1"
wait_for "EXIT=1"
[[ $(wc -l <"$work/CLEAN/out") == 1 ]] || fail "dumb: not one line: $(cat -v "$work/CLEAN/out")"
grep -q $'\033' "$work/CLEAN/out" && fail "dumb: escape sequences sent"
echo PASS
