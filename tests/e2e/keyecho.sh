#!/usr/bin/env bash
# keyecho in tmux prints the PC code of every key the programs use, under
# TERM=xterm-256color and TERM=screen-256color, and ends after Esc twice.
set -u
bin=${1:?usage: keyecho.sh <bindir>}
source "$(dirname "$0")/keyecho_tmux.bash"

# tmux key name (or "lit:" and a character sent literally), expected code.
keys=(
  "a 1E61" "A 1E41" "z 2C7A" "lit:0 0B30" "lit:5 0635" "Space 3920" "lit:+ 0D2B" "lit:- 0C2D"
  "lit:/ 352F" "lit:\\ 2B5C"
  "Enter 1C0D" "C-j 1C0A" "C-Enter 1C0A" "BSpace 0E08" "C-BSpace 0E7F" "C-h 0E7F"
  "Tab 0F09" "BTab 0F00" "C-a 1E01" "C-z 2C1A" "C-c 0000"
  "Up 4800" "Down 5000" "Left 4B00" "Right 4D00" "Home 4700" "End 4F00"
  "PPage 4900" "NPage 5100" "IC 5200" "DC 5300"
  "C-Left 7300" "C-Right 7400" "C-Home 7700" "C-End 7500" "C-PPage 8400" "C-NPage 7600"
  "F1 3B00" "F2 3C00" "F3 3D00" "F4 3E00" "F5 3F00" "F6 4000" "F7 4100" "F8 4200" "F9 4300"
  "F10 4400" "S-F1 5400"
  "C-F1 5E00" "C-F2 5F00" "C-F3 6000" "C-F4 6100" "C-F5 6200" "C-F6 6300" "C-F7 6400"
  "C-F8 6500" "C-F9 6600" "C-F10 6700"
  "M-F1 6800" "M-F2 6900" "M-F3 6A00" "M-F4 6B00" "M-F5 6C00" "M-F6 6D00" "M-F7 6E00"
  "M-F8 6F00" "M-F9 7000" "M-F10 7100"
  "M-a 1E00" "M-d 2000" "M-z 2C00"
  "M-1 7800" "M-2 7900" "M-3 7A00" "M-4 7B00" "M-5 7C00" "M-6 7D00" "M-7 7E00" "M-8 7F00"
  "M-9 8000" "M-0 8100"
  "KP+ 4E2B" "KP- 4A2D"
)

# The codes keyecho has printed, one per line, without the hint line.
codes() { pane_text | grep -E '^[0-9A-F]{4}$'; }
code_count_is() { [[ $(codes | wc -l) -eq $1 ]]; }

check_terminal() {
  local term=$1 n=0 entry name code got
  start_pane "env TERM=$term '$bin/keyecho'"
  wait_for "Pritisnite tipke"
  for entry in "${keys[@]}"; do
    name=${entry% *}
    code=${entry#* }
    if [[ $name == lit:* ]]; then
      tmux_ send-keys -l -- "${name#lit:}"
    else
      tmux_ send-keys "$name"
    fi
    n=$((n + 1))
    wait_until 5 code_count_is "$n" || fail "$term: no code for $name"
    got=$(codes | tail -n 1)
    [[ $got == "$code" ]] || fail "$term: $name gave $got, expected $code"
  done
  # A lone Esc counts after a short quiet; two in a row end the program.
  tmux_ send-keys Escape
  wait_until 5 code_count_is $((n + 1)) || fail "$term: no code for Escape"
  [[ $(codes | tail -n 1) == 011B ]] || fail "$term: Escape gave $(codes | tail -n 1)"
  tmux_ send-keys Escape
  expect_exit 0
}

check_terminal xterm-256color
check_terminal screen-256color
echo "keyecho: all keys decoded under xterm-256color and screen-256color"
