#!/usr/bin/env bash
# Alt+X in ZAVI on two marked files of a diskette image not yet catalogued: the disk form
# enters the disk, the program form takes a typed name and stores one program of both
# lengths; after a restart Alt+X on the same files shows the comparison screen, and Esc
# there stores nothing.
set -u
bin=$(cd "${1:?usage: program_entry.sh <bindir>}" && pwd)
source "$(dirname "$0")/keyecho_tmux.bash"
source "$(dirname "$0")/config.bash"
need_tools mkfs.fat mcopy
work=$(mktemp -d)
trap 'cleanup; rm -rf "$work"' EXIT
export MTOOLS_SKIP_CHECK=1

mkdir -p "$work/HOME" "$work/KAT"
# The catalogue on K:, IME 1 (the file name), ZAVI 2 (the form opens).
write_config "$work/HOME/DORVEX.CFG" 'PATH_KATALOGA=K:\' LABEL=5 LABELA=5
mkfs.fat -C -n GAMES96 -i 1A2B3C4D "$work/floppy.img" 1440 >/dev/null
zeros 1000 >"$work/game.zip"
zeros 2500 >"$work/readme"
mcopy -i "$work/floppy.img" "$work/game.zip" ::GAME.ZIP
mcopy -i "$work/floppy.img" "$work/readme" ::README

run_zavi() {
  start_pane "cd '$work/HOME' && env TERM=xterm-256color DORVEX_DRIVES='A=$work/floppy.img;K=$work/KAT' '$bin/zavi'"
  wait_screen " (F1-Help)  (ESC-Izlaz)"
  tmux_ send-keys M-1
  wait_screen "  GAME     ZIP      1000 "
  tmux_ send-keys IC IC
  wait_screen " Oznaceno : 3,500 bajta u 2 datoteke"
  tmux_ send-keys M-x
}
csp_size() { stat -c %s "$work/KAT/POPIS.CSP" 2>/dev/null || echo 0; }

run_zavi
wait_screen " Upis diska u katalog..."
tmux_ send-keys End Enter
wait_screen " Upis programa u katalog..."
screen_has " Ime programa: GAME.ZIP" || fail "Alt+X: the form is not named after the first file"
screen_has " Duzina      : 3,500" || fail "Alt+X: the lengths are not summed"
tmux_ send-keys Enter Up
tmux_ send-keys -l 'Igra i upute'
tmux_ send-keys Enter
wait_screen " Ime programa: Igra i upute"
tmux_ send-keys End Enter
stored() { [ "$(csp_size)" = 108 ]; }
wait_until 10 stored || fail "Alt+X: no program record"
# The record's name, file name and length, at their offsets.
name=$(dd if="$work/KAT/POPIS.CSP" bs=1 skip=1 count=12 2>/dev/null)
[ "$name" = "Igra i upute" ] || fail "stored name is \"$name\""
file=$(dd if="$work/KAT/POPIS.CSP" bs=1 skip=32 count=4 2>/dev/null)
[ "$file" = "GAME" ] || fail "stored file name is \"$file\""
length=$(od -An -tu4 -j96 -N4 "$work/KAT/POPIS.CSP" | tr -d ' ')
[ "$length" = 3500 ] || fail "stored length is $length"
tmux_ send-keys Escape
expect_exit 0

run_zavi
wait_screen " Upis programa u katalog..."
tmux_ send-keys End Enter
wait_screen " GRESKA!!! Ovaj program je vec upisan od prije..."
screen_has " IME         : Igra i upute" || fail "the comparison screen does not show the stored program"
tmux_ send-keys Escape
wait_screen " (F1-Help)  (ESC-Izlaz)"
[ "$(csp_size)" = 108 ] || fail "Esc on the comparison screen stored a program"
tmux_ send-keys Escape
expect_exit 0
echo "program_entry: Alt+X enters the disk and one program of two files; after a restart the same files show the comparison screen"
