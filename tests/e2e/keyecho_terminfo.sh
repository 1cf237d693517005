#!/usr/bin/env bash
# keyecho in tmux under TERM=xterm, rxvt-unicode, screen, tmux-256color, linux and vt220:
# every key string of the installed terminfo entry decodes to its PC code, and the same
# string after an Esc (Meta sends Escape) to the key with Alt, checked against one table.
set -u
bin=${1:?usage: keyecho_terminfo.sh <bindir>}
source "$(dirname "$0")/keyecho_tmux.bash"
need_tools tput infocmp

# The PC codes of F1-F12 plain, with Shift, with Ctrl and with Alt (scan codes).
fkeys_plain=(3B 3C 3D 3E 3F 40 41 42 43 44 85 86)
fkeys_shift=(54 55 56 57 58 59 5A 5B 5C 5D 87 88)
fkeys_ctrl=(5E 5F 60 61 62 63 64 65 66 67 89 8A)
fkeys_alt=(68 69 6A 6B 6C 6D 6E 6F 70 71 8B 8C)
# The modifiers of kf1-12, kf13-24 ... kf61-63: none, Shift, Ctrl, Ctrl+Shift, Alt,
# Alt+Shift; the PC keeps Ctrl over Shift and Alt over both.
fkey_blocks=(plain shift ctrl ctrl alt alt)
# Entries that number F13-F20 as the VT220 did: their keyboards send them for Shift+F3-F10.
vt220_manner=" rxvt-unicode linux vt220 "

# Capability, code alone, code after an Esc.
table=(
  "kcuu1 4800 9800" "kcud1 5000 A000" "kcub1 4B00 9B00" "kcuf1 4D00 9D00"
  "khome 4700 9700" "kend 4F00 9F00" "kpp 4900 9900" "knp 5100 A100"
  "kich1 5200 A200" "kdch1 5300 A300" "kcbt 0F00 A500" "kent 1C0D 1C00" "kbs 0E08 0E00"
)
# The shifted keys (kUP) and those with the xterm modifier parameter after the name
# (3 Alt, 4 Alt+Shift, 5 Ctrl, 6 Ctrl+Shift, 7 Ctrl+Alt): key, code plain, with Ctrl,
# with Alt.
for row in "UP 4800 8D00 9800" "DN 5000 9100 A000" "LFT 4B00 7300 9B00" "RIT 4D00 7400 9D00" \
  "HOM 4700 7700 9700" "END 4F00 7500 9F00" "PRV 4900 8400 9900" "NXT 5100 7600 A100" \
  "IC 5200 9200 A200" "DC 5300 9300 A300"; do
  read -r key plain ctrl alt <<<"$row"
  table+=("k$key $plain $alt" "k${key}3 $alt $alt" "k${key}4 $alt $alt" "k${key}5 $ctrl $alt"
    "k${key}6 $ctrl $alt" "k${key}7 $alt $alt")
done

# fkey_row TERM N: the table's row for kfN.
fkey_row() {
  local n=$2 k=$((($2 - 1) % 12)) block=${fkey_blocks[($2 - 1) / 12]} codes
  [[ $vt220_manner == *" $1 "* && $n -ge 13 && $n -le 20 ]] && block=shift k=$((n - 11))
  codes="fkeys_$block[$k]"
  echo "kf$n ${!codes}00 ${fkeys_alt[k]}00"
}

codes() { pane_text | grep -E '^[0-9A-F]{4}$'; }
code_count_at_least() { [[ $(codes | wc -l) -ge $1 ]]; }

# check_terminal TERM: every capability of the table that the entry has, alone and after
# an Esc, sixteen strings to a send.
check_terminal() {
  local term=$1 row cap plain alt hex n=0 i j checked=0
  local -a sends=() expected=() names=() group got
  local -a rows=("${table[@]}")
  for ((i = 1; i <= 63; i++)); do rows+=("$(fkey_row "$term" "$i")"); done
  for row in "${rows[@]}"; do
    read -r cap plain alt <<<"$row"
    hex=$(tput -T "$term" "$cap" 2>/dev/null | od -An -tx1 -v | tr -s ' \n' '  ')
    hex=${hex# }
    hex=${hex% }
    [[ -n $hex ]] || continue
    sends+=("$hex" "1b $hex")
    expected+=("$plain" "$alt")
    names+=("$cap" "Esc+$cap")
  done
  start_pane "env TERM=$term '$bin/keyecho'"
  wait_for "Pritisnite tipke"
  for ((i = 0; i < ${#sends[@]}; i += 16)); do
    group=("${sends[@]:i:16}")
    # shellcheck disable=SC2068 # each string is several bytes
    tmux_ send-keys -H ${group[@]}
    n=$((n + ${#group[@]}))
    wait_until 5 code_count_at_least "$n" || fail "$term: too few codes for ${names[*]:i:16}"
    [[ $(codes | wc -l) -eq $n ]] || fail "$term: too many codes for ${names[*]:i:16}"
    mapfile -t got < <(codes | tail -n "${#group[@]}")
    for ((j = 0; j < ${#group[@]}; j++)); do
      [[ ${got[j]} == "${expected[i + j]}" ]] ||
        fail "$term: ${names[i + j]} (${sends[i + j]}) gave ${got[j]}, expected ${expected[i + j]}"
    done
    checked=$((checked + ${#group[@]}))
  done
  ((checked >= 20)) || fail "$term: only $checked key strings in its entry"
  tmux_ send-keys Escape
  wait_until 5 code_count_at_least $((n + 1)) || fail "$term: no code for Escape"
  tmux_ send-keys Escape
  expect_exit 0
  echo "$term: $checked key strings"
}

for term in xterm rxvt-unicode screen tmux-256color linux vt220; do
  infocmp "$term" >/dev/null 2>&1 || { echo "keyecho_terminfo: no terminfo entry $term, skipped"; continue; }
  check_terminal "$term"
done
echo "keyecho: the terminfo keys of six terminals decoded, alone and with Meta"
