#!/usr/bin/env bash
# F10 in ZAVI's browser: two marked files copied into a subdirectory typed in the dialog
# arrive there with their descriptions.
set -u
bin=$(cd "${1:?usage: copy_marked.sh <bindir>}" && pwd)
source "$(dirname "$0")/keyecho_tmux.bash"
source "$(dirname "$0")/config.bash"
work=$(mktemp -d)
trap 'cleanup; rm -rf "$work"' EXIT

mkdir -p "$work/PANEL/DEST"
write_config "$work/PANEL/DORVEX.CFG"
printf 'aaa' >"$work/PANEL/ALFA.TXT"
printf 'bbb' >"$work/PANEL/BETA.TXT"
printf 'ALFA.TXT Prva datoteka\r\nBETA.TXT Druga datoteka\r\n' >"$work/PANEL/DESCRIPT.ION"

start_pane "cd '$work/PANEL' && env TERM=xterm-256color '$bin/zavi'"
wait_screen " (F1-Help)  (ESC-Izlaz)"
wait_screen "Prva datoteka"
# Down to ALFA.TXT, then Ins on it and on BETA.TXT after it.
alfa_row=$(tmux_ capture-pane -p | grep -n "^  ALFA     TXT" | cut -d: -f1)
[[ -n $alfa_row ]] || fail "no ALFA.TXT line"
for ((i = 4; i < alfa_row; i++)); do tmux_ send-keys Down; done
tmux_ send-keys IC IC
wait_screen " Oznaceno : 6 bajta u 2 datoteke"
tmux_ send-keys F10
wait_screen "CILJNI DIREKTORIJ:"
# The dialog offers the panel's directory; its subdirectory is typed after it.
wait_screen "PANEL "
tmux_ send-keys -l '\DEST'
wait_screen 'PANEL\DEST '
tmux_ send-keys Enter
wait_until 10 test -f "$work/PANEL/DEST/ALFA.TXT" || fail "ALFA.TXT not copied"
wait_until 10 test -f "$work/PANEL/DEST/BETA.TXT" || fail "BETA.TXT not copied"
# The descriptions follow the copies, in one rewrite of the target's DESCRIPT.ION.
described() { cat "$work/PANEL/DEST/"[Dd][Ee][Ss]* 2>/dev/null | grep -qa -- "$1"; }
wait_until 10 described "ALFA.TXT Prva datoteka" || fail "no description of ALFA.TXT"
wait_until 10 described "BETA.TXT Druga datoteka" || fail "no description of BETA.TXT"
tmux_ send-keys Escape
expect_exit 0
echo "copy_marked: two marked files copied with their descriptions"
