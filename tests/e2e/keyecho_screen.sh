#!/usr/bin/env bash
# The terminal backend in tmux: frames, shades and colours arrive as drawn; a small window
# shows a notice until it is made larger; a child program gets the terminal in line mode;
# and every way out (the plain console after the session, the run-time error stop, an
# uncaught exception, SIGTERM, SIGHUP) gives the terminal back; a stop and fg bring the
# full screen back.
set -u
bin=${1:?usage: keyecho_screen.sh <bindir>}
source "$(dirname "$0")/keyecho_tmux.bash"
work=$(mktemp -d)
trap 'cleanup; rm -rf "$work"' EXIT

row_sgr() { tmux_ capture-pane -p -e | sed -n "$1p"; }

expect_row() {
  [[ $(row "$1") == "$2" ]] || fail "row $1 is \"$(row "$1")\", expected \"$2\""
}

start_termdraw() {
  start_pane "env TERM=$1 TERMDRAW_CHILD_OUT='$work/child' '$bin/termdraw'"
  wait_for "Proba ekrana"
}

program_pid() { pgrep -P "$(tmux_ display -p '#{pane_pid}')" termdraw; }

# check_screen TERM SGR-OF-YELLOW-ON-BROWN SGR-OF-WHITE-ON-BLUE
check_screen() {
  local term=$1
  start_termdraw "$term"
  expect_row 3 "  ╔════╗"
  expect_row 4 "  ║Okvir║"
  expect_row 5 "  ╚════╝"
  expect_row 7 "  ░▒▓█ ┌─┐│└┘"
  expect_row 25 "kraj"
  row_sgr 1 | grep -qF -- "$2" || fail "$term: row 1 not yellow on brown: $(row_sgr 1 | cat -v)"

  tmux_ send-keys a
  wait_for "Tipka: 1E61"
  tmux_ send-keys C-c
  wait_for "Ctrl-Break"

  tmux_ resize-window -x 60 -y 20
  wait_for "Povecajte prozor na najmanje 80x25"
  tmux_ resize-window -x 100 -y 30
  wait_until 5 pane_has "Okvir" || fail "$term: no repaint after the resize"
  expect_row 3 "  ╔════╗"
  expect_row 25 "kraj"

  rm -f "$work/child"
  tmux_ send-keys s
  wait_until 5 test -s "$work/child" || fail "$term: the child program did not run"
  grep -qw -- "-icanon" "$work/child" && fail "$term: the child got the terminal in raw mode"
  tmux_ send-keys b
  wait_for "Tipka: 3062"
  [[ $(tmux_ display -p '#{alternate_on}') == 1 ]] || fail "$term: not back on the full screen"
  expect_row 4 "  ║Okvir║"

  tmux_ send-keys q
  wait_for "Kraj."
  pane_text -e | grep -F "Kraj." | grep -qF -- "$3" || fail "$term: plain console colours lost"
  expect_exit 0
}

# check_way_out TERM KEY-OR-SIGNAL EXIT-CODE [TEXT]
check_way_out() {
  start_termdraw "$1"
  case $2 in
    SIG*) kill -s "${2#SIG}" "$(program_pid)" || fail "$1: no program to signal" ;;
    *) tmux_ send-keys "$2" ;;
  esac
  expect_exit "$3"
  [[ -z ${4:-} ]] || wait_for "$4"
}

# Stopped from an interactive shell and brought back with fg: the screen and the keypad's
# own + come back.
check_stop_and_continue() {
  start_pane "env PS1='shell> ' bash --norc -i"
  wait_for "shell>"
  tmux_ send-keys "env TERM=xterm-256color '$bin/termdraw'" Enter
  wait_for "Proba ekrana"
  local shell
  shell=$(pgrep -P "$(tmux_ display -p '#{pane_pid}')" bash)
  kill -TSTP "$(pgrep -P "$shell" termdraw)"
  wait_until 5 alternate_screen_is 0 || fail "stop: the shell did not get the terminal"
  tmux_ send-keys fg Enter
  wait_until 5 alternate_screen_is 1 || fail "fg: no full screen"
  wait_for "Okvir"
  tmux_ send-keys KP+
  wait_for "Tipka: 4E2B"
  tmux_ send-keys q
  wait_for "Kraj."
}

check_screen xterm-256color "38;5;227m" "48;5;19m"
check_screen screen-256color "38;5;227m" "48;5;19m"
check_screen xterm $'\e[1m\e[33m\e[43m' $'\e[44m'  # 8 colours: bright as bold

check_stop_and_continue

for term in xterm-256color screen-256color; do
  check_way_out "$term" e 100 "Runtime error 100"
  check_way_out "$term" t 134
  check_way_out "$term" SIGTERM 143
  check_way_out "$term" SIGHUP 129
done
echo "termdraw: screen, resize, child program and every way out checked"
