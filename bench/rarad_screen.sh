#!/usr/bin/env bash
# The first screen of RARAD's program list as the user feels it: `rarad /LP` typed into a
# shell on an 80x25 tmux pane, timed from its Enter to the full first screen (its last
# row of programs and the status line with the count), on a catalogue of 32,767 programs
# (rarad_catalogue.bash). Its peer, in turn with it on the same pane: `sort` of the list's
# lines in random order showing its first screen (sort | head), timed from its Enter to
# the line the shell prints after it. Prints the median and the minimum of each and the
# ratio of the medians.
# Usage: bench/rarad_screen.sh BINDIR [RUNS]
set -u
runs=${2:-11}
command -v tmux >/dev/null || { echo "rarad_screen: tmux not installed" >&2; exit 1; }
source "$(dirname "$0")/rarad_catalogue.bash"
export LC_ALL=C.UTF-8
TMUX_TMPDIR=$(mktemp -d)
export TMUX_TMPDIR
unset TMUX
tmux_() { tmux -L dorvex-screen -f /dev/null "$@"; }
trap 'tmux_ kill-server 2>/dev/null; rm -rf "$work" "$TMUX_TMPDIR"' EXIT

# The list's first screen ends with its 21st program (pages.txt: three lines of headings,
# then the rows).
last_row=$(sed -n 24p pages.txt | cut -c1-12)
status=" (BROJ PROGRAMA: 32767, "
tmux_ new-session -d -x 80 -y 25 "cd '$work' && exec env PS1='$ ' TERM=xterm-256color bash --norc --noprofile"

# until_screen TEXT...: polls the pane until it shows every text; false after 60 s.
until_screen() {
  local limit=$(($(now_us) + 60000000)) screen text
  while screen=$(tmux_ capture-pane -p); do
    for text; do [[ $screen == *"$text"* ]] || continue 2; done
    return 0
  done
  (($(now_us) < limit)) || { echo "rarad_screen: no \"$*\" on the pane" >&2; return 1; }
}
# typed LINE TEXT...: microseconds from the Enter of the line to the texts on the pane.
typed() {
  local line=$1 t0 t1
  shift
  tmux_ send-keys -l "$line"
  t0=$(now_us)
  tmux_ send-keys Enter
  until_screen "$@" || return 1
  t1=$(now_us)
  echo $((t1 - t0))
}
# until_shell: polls the pane until its shell runs no command (what is typed before would
# reach the program still ending: an Escape and the keys after it read as one Alt key).
until_shell() {
  local limit=$(($(now_us) + 60000000))
  until [[ $(tmux_ display-message -p '#{pane_current_command}') == bash ]]; do
    (($(now_us) < limit)) || { echo "rarad_screen: the program on the pane does not end" >&2; return 1; }
  done
}
# clear_pane: clears the pane and waits until only the prompt is left, so that no run finds
# its texts on the screen of the one before.
clear_pane() {
  local limit=$(($(now_us) + 60000000))
  tmux_ send-keys -l clear && tmux_ send-keys Enter
  until [[ $(tmux_ capture-pane -p) == '$' ]]; do
    (($(now_us) < limit)) || { echo "rarad_screen: the pane is not cleared" >&2; return 1; }
  done
}
rarad_run() {
  typed "'$bin/rarad' /LP" "$last_row" "$status" || return 1
  tmux_ send-keys Escape
  until_shell && clear_pane
}
sort_run() {
  typed "sort lines.txt | head -n 23; echo =\$(($1))=" "=$1=" || return 1
  clear_pane
}

rarad_run >/dev/null && sort_run 1000 >/dev/null || exit 1  # not counted
a=() b=()
for ((r = 1; r <= runs; r++)); do
  a+=("$(rarad_run)") && b+=("$(sort_run "$r")") || exit 1
done
compare "rarad /LP, first screen" "sort | head, first screen"
