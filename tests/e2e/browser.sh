#!/usr/bin/env bash
# ZAVI's file browser in a real terminal: started in a directory with files,
# subdirectories and a DESCRIPT.ION it shows the panel (frame, directories first,
# descriptions, totals), walks into a subdirectory with Enter and back with Left, and
# leaves with Esc.
set -u
bin=$(cd "${1:?usage: browser.sh <bindir>}" && pwd)
source "$(dirname "$0")/keyecho_tmux.bash"
source "$(dirname "$0")/config.bash"
work=$(mktemp -d)
trap 'cleanup; rm -rf "$work"' EXIT

mkdir -p "$work/PANEL/GAMES" "$work/PANEL/TOOLS"
write_config "$work/PANEL/DORVEX.CFG"
printf 'hello' >"$work/PANEL/README.TXT"
zeros 2048 >"$work/PANEL/PROG.EXE"
printf 'x' >"$work/PANEL/GAMES/DOOM.EXE"
printf 'readme.txt   Uputstvo za upotrebu\r\nPROG.EXE Glavni program\r\nGAMES Igre\r\n' \
  >"$work/PANEL/DESCRIPT.ION"

start_pane "cd '$work/PANEL' && env TERM=xterm-256color '$bin/zavi'"
wait_screen " (F1-Help)  (ESC-Izlaz)"
expect_row 2 " DISK   C:"
expect_row 3 " SLOBODNO: "
# Below the root the parent comes first, then the directories, then the files.
expect_row 4 "  ..            <DIR>"
screen_has "  GAMES         <DIR>" || fail "no GAMES line"
screen_has "  TOOLS         <DIR>" || fail "no TOOLS line"
screen_has "  README   TXT         5 " || fail "no README.TXT line"
screen_has "Uputstvo za upotrebu" || fail "no description of README.TXT"
screen_has "Glavni program" || fail "no description of PROG.EXE"
screen_has "Igre" || fail "no description of GAMES"
expect_row 23 " Izlistano: 2,"
expect_row 24 " Oznaceno : 0 bajta u 0 datoteka"

# Down to GAMES (the first directory after ".." may be either), then Enter.
games_row=$(tmux_ capture-pane -p | grep -n "^  GAMES" | cut -d: -f1)
for ((i = 4; i < games_row; i++)); do tmux_ send-keys Down; done
tmux_ send-keys Enter
wait_screen "  DOOM     EXE         1 "
expect_row 4 "  ..            <DIR>"
expect_row 23 " Izlistano: 1 bajta u 1 datoteci"

tmux_ send-keys Left
wait_screen "Uputstvo za upotrebu"
screen_has "  DOOM     EXE" && fail "still in GAMES after Left"

tmux_ send-keys Escape
expect_exit 0
pane_has "Dobar vam DOS!" || fail "no closing screen"
echo "browser: panel shown, subdirectory walked into and out of, Esc leaves"
