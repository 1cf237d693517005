#!/usr/bin/env bash
# Disks and programs kept together. ZAVI enters a diskette image and, with Gray+ marking
# every file (its hidden index file too), the program on it; Alt+B takes the disk out and
# keeps its program waiting; Alt+D of the same disk gives it back its index. RARAD then
# shows the program on the disk again.
set -u
bin=$(cd "${1:?usage: disk_waiting.sh <bindir>}" && pwd)
source "$(dirname "$0")/keyecho_tmux.bash"
source "$(dirname "$0")/config.bash"
need_tools mkfs.fat mdir
work=$(mktemp -d)
trap 'cleanup; rm -rf "$work"' EXIT
export MTOOLS_SKIP_CHECK=1

mkdir -p "$work/HOME" "$work/KAT"
# Index file always, label never; programs stored without the form; hidden files listed.
write_config "$work/HOME/DORVEX.CFG" 'PATH_KATALOGA=K:\' LABEL=1 LABELA=5 ZAVI=1 ATRIBUTI=2
mkfs.fat -C -n GAMES96 -i 1A2B3C4D "$work/floppy.img" 1440 >/dev/null
printf 'doom' >"$work/doom.exe"
mcopy -i "$work/floppy.img" "$work/doom.exe" ::DOOM.EXE
drives="A=$work/floppy.img;K=$work/KAT"

start_pane "cd '$work/HOME' && env TERM=xterm-256color DORVEX_DRIVES='$drives' '$bin/zavi'"
wait_screen " (F1-Help)  (ESC-Izlaz)"
tmux_ send-keys M-1
wait_screen "  DOOM     EXE         4 "
tmux_ send-keys M-d
wait_screen " Upis diska u katalog..."
tmux_ send-keys End Enter
index_written() { mdir -a -i "$work/floppy.img" :: 2>/dev/null | grep -q '000001   CAT'; }
wait_until 10 index_written || fail "Alt+D: no index file on the image"

# Gray+ marks every file the panel lists, the hidden index file with them.
tmux_ send-keys M-1
wait_screen "  000001  "
tmux_ send-keys KP+ C-F9
wait_screen "Da li zelis upisati u katalog oznacene datoteke?"
tmux_ send-keys d
stored() { [ "$(stat -c %s "$work/KAT/POPIS.CSP" 2>/dev/null)" = 108 ]; }
wait_until 10 stored || fail "Ctrl+F9: not one program stored ($(stat -c %s "$work/KAT/POPIS.CSP"))"

tmux_ send-keys M-b
wait_screen "Da li sigurno zelis maknuti ovaj disk iz kataloga?"
tmux_ send-keys d
wait_screen "Da li da obrisem i programe s tog diska? (D/N)"
tmux_ send-keys n
removed() { [ "$(stat -c %s "$work/KAT/POPIS.CSD")" = 0 ]; }
wait_until 10 removed || fail "Alt+B: the disk record stays"
[ "$(stat -c %s "$work/KAT/POPIS.CSP")" = 108 ] || fail "Alt+B: the program went"
[ "$(stat -c %s "$work/KAT/POPIS.CSW")" = 60 ] || fail "Alt+B: the disk is not remembered"

tmux_ send-keys M-d
wait_screen 'Programi cekaju disk "GAMES96". Da li je to on? (D/N)'
tmux_ send-keys d
wait_screen " Indeks      : 1"
tmux_ send-keys End Enter
wait_until 10 index_written || fail "Alt+D again: no index file on the image"
tmux_ send-keys Escape
expect_exit 0
[ "$(stat -c %s "$work/KAT/POPIS.CSD")" = 48 ] || fail "Alt+D again: no disk record"

# RARAD: the disk list, Space on the disk, its program.
start_pane "cd '$work/HOME' && env TERM=xterm-256color DORVEX_DRIVES='$drives' '$bin/rarad' /LD"
wait_screen "Lista upisanih diskova..."
expect_row 3 " GAMES96 "
tmux_ send-keys Space
wait_screen " (BROJ PROGRAMA: 1, "
screen_has "DOOM     EXE" || fail "RARAD: the program is not on the disk"
tmux_ send-keys Escape
wait_screen "Lista upisanih diskova..."
tmux_ send-keys Escape
expect_exit 0
echo "disk_waiting: Alt+B keeps the program waiting, Alt+D gives the disk its index back, RARAD shows the program on it"
