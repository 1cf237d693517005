#!/usr/bin/env bash
# keyecho in tmux prints the PC code of every key the programs use, under
# TERM=xterm-256color and TERM=screen-256color, and ends after Esc twice.
set -u
bin=${1:?usage: keyecho.sh <bindir>}
source "$(dirname "$0")/keyecho_tmux.bash"

# tmux key name (or "hex:" and a byte sent as it is), expected code.
keys=(
  "Space 3920"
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
  "M-1 7800" "M-2 7900" "M-3 7A00" "M-4 7B00" "M-5 7C00" "M-6 7D00" "M-7 7E00" "M-8 7F00"
  "M-9 8000" "M-0 8100"
  "KP+ 4E2B" "KP- 4A2D"
)

# Every printable character of the US keyboard with its key's scan code (each row of keys
# plain and shifted, from its first scan code on), and Alt with every letter: the scan
# code and character 0.
add_row() {
  local plain=$1 shifted=$2 scan=$3 i ch
  for ((i = 0; i < ${#plain}; i++)); do
    for ch in "${plain:i:1}" "${shifted:i:1}"; do
      keys+=("hex:$(printf %02x "'$ch") $(printf '%02X%02X' $((scan + i)) "'$ch")")
    done
    [[ ${plain:i:1} == [a-z] ]] && keys+=("M-${plain:i:1} $(printf %02X $((scan + i)))00")
  done
  return 0
}
add_row "1234567890-=" '!@#$%^&*()_+' 0x02
add_row "qwertyuiop[]" "QWERTYUIOP{}" 0x10
add_row "asdfghjkl;'\`" 'ASDFGHJKL:"~' 0x1E
add_row "\\" "|" 0x2B
add_row "zxcvbnm,./" "ZXCVBNM<>?" 0x2C

# The codes keyecho has printed, one per line, without the hint line.
codes() { pane_text | grep -E '^[0-9A-F]{4}$'; }
code_count_at_least() { [[ $(codes | wc -l) -ge $1 ]]; }

# Keys go in groups of one kind (named or bytes), several to a send: only a lone Esc needs
# a quiet after it, and it comes last. Ctrl+C goes alone: the break it raises overtakes the
# keys read with it.
check_terminal() {
  local term=$1 n=0 i=0 j kind k entry got
  local -a group args
  start_pane "env TERM=$term '$bin/keyecho'"
  wait_for "Pritisnite tipke"
  while ((i < ${#keys[@]})); do
    group=() args=() kind=
    while ((i < ${#keys[@]} && ${#group[@]} < 16)); do
      entry=${keys[i]}
      k=named
      [[ $entry == hex:* ]] && k=hex
      [[ $entry == "C-c "* ]] && k=break
      [[ -n $kind && $k != "$kind" ]] && break
      kind=$k
      group+=("$entry")
      args+=("$(entry=${entry% *} && echo "${entry#hex:}")")
      i=$((i + 1))
    done
    if [[ $kind == hex ]]; then
      tmux_ send-keys -H "${args[@]}"
    else
      tmux_ send-keys "${args[@]}"
    fi
    n=$((n + ${#group[@]}))
    wait_until 5 code_count_at_least "$n" || fail "$term: too few codes for ${args[*]}"
    mapfile -t got < <(codes | tail -n "${#group[@]}")
    [[ $(codes | wc -l) -eq $n ]] || fail "$term: too many codes for ${args[*]}"
    for ((j = 0; j < ${#group[@]}; j++)); do
      [[ ${got[j]} == "${group[j]#* }" ]] ||
        fail "$term: ${group[j]% *} gave ${got[j]}, expected ${group[j]#* }"
    done
  done
  # A lone Esc counts after a short quiet; two in a row end the program.
  tmux_ send-keys Escape
  wait_until 5 code_count_at_least $((n + 1)) || fail "$term: no code for Escape"
  [[ $(codes | tail -n 1) == 011B ]] || fail "$term: Escape gave $(codes | tail -n 1)"
  tmux_ send-keys Escape
  expect_exit 0
}

check_terminal xterm-256color
check_terminal screen-256color
echo "keyecho: all keys decoded under xterm-256color and screen-256color"
