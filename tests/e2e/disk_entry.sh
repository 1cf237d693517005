#!/usr/bin/env bash
# ZAVI with a 1.44M diskette image as A:: Alt+F1 shows its label, serial, capacity, free
# space and medium; Alt+D enters it through the disk form (hidden index file and label
# written on the image); a second Alt+D finds it catalogued, and Alt+F1 then shows the
# catalogue's half too; Alt+L relabels the image, Alt+B takes the disk out again.
set -u
bin=$(cd "${1:?usage: disk_entry.sh <bindir>}" && pwd)
source "$(dirname "$0")/keyecho_tmux.bash"
source "$(dirname "$0")/config.bash"
need_tools mkfs.fat mdir mlabel
work=$(mktemp -d)
trap 'cleanup; rm -rf "$work"' EXIT
export MTOOLS_SKIP_CHECK=1

mkdir -p "$work/HOME" "$work/KAT"
# The catalogue on K:, LABEL and LABELA 5: label and index file always.
write_config "$work/HOME/DORVEX.CFG" 'PATH_KATALOGA=K:\' LABEL=5 LABELA=5
mkfs.fat -C -n GAMES96 -i 1A2B3C4D "$work/floppy.img" 1440 >/dev/null
printf 'doom' >"$work/doom.exe"
mcopy -i "$work/floppy.img" "$work/doom.exe" ::DOOM.EXE

free=$(mdir -i "$work/floppy.img" :: | sed -n 's/^ *\([0-9 ]*\) bytes free/\1/p' | tr -d ' ')
grouped() {
  local n=$1 out=""
  while ((${#n} > 3)); do
    out=",${n: -3}$out"
    n=${n:0:${#n}-3}
  done
  echo "$n$out"
}
grouped=$(grouped "$free")

start_pane "cd '$work/HOME' && env TERM=xterm-256color DORVEX_DRIVES='A=$work/floppy.img;K=$work/KAT' '$bin/zavi'"
wait_screen " (F1-Help)  (ESC-Izlaz)"
tmux_ send-keys M-1
wait_screen "  DOOM     EXE         4 "

tmux_ send-keys M-F1
wait_screen "Ime diska: GAMES96"
screen_has "Kapacitet: 1,457,664 By" || fail "Alt+F1: no capacity"
screen_has "Slobodno : $grouped By" || fail "Alt+F1: no free space $grouped"
screen_has "Ser.broj : 439,041,101" || fail "Alt+F1: no serial"
screen_has "Medij    : 3.5\"" || fail "Alt+F1: no medium"
screen_has "UPISANO U KATALOGU" && fail "Alt+F1: a disk not catalogued shows a catalogue half"
tmux_ send-keys Escape
box_gone() { ! screen_has "Ser.broj"; }
wait_until 5 box_gone || fail "Alt+F1: the box stays"

tmux_ send-keys M-d
wait_screen " Upis diska u katalog..."
screen_has " Opis diska  : GAMES96" || fail "Alt+D: no name in the form"
screen_has " Indeks      : 1" || fail "Alt+D: no index 1"
tmux_ send-keys End Enter
index_written() { mdir -a -i "$work/floppy.img" :: 2>/dev/null | grep -q '000001   CAT'; }
wait_until 10 index_written || fail "Alt+D: no index file on the image"
[ "$(stat -c %s "$work/KAT/POPIS.CSD")" = 48 ] || fail "Alt+D: no disk record"
mlabel -s -i "$work/floppy.img" :: | grep -q "GAMES96" || fail "Alt+D: label lost"

tmux_ send-keys M-d
wait_screen "Disk je vec upisan!!!"
tmux_ send-keys Enter
tmux_ send-keys M-F1
wait_screen "UPISANO U KATALOGU"
screen_has "Ime diska: GAMES96" || fail "Alt+F1: no stored name"
tmux_ send-keys Escape
wait_until 5 box_gone || fail "Alt+F1: the box stays"

# Alt+L: a new label on the image; the catalogue keeps the disk's name.
tmux_ send-keys M-l
wait_screen "NOVO IME DISKA: GAMES96"
tmux_ send-keys Up IGRE.97 Enter
relabelled() { mlabel -s -i "$work/floppy.img" :: | grep -q "IGRE97"; }
wait_until 10 relabelled || fail "Alt+L: no new label on the image"

# Alt+B: out of the catalogue, and then its index file off the image.
tmux_ send-keys M-b
wait_screen "Da li sigurno zelis maknuti ovaj disk iz kataloga?"
tmux_ send-keys d
removed() { [ "$(stat -c %s "$work/KAT/POPIS.CSD")" = 0 ]; }
wait_until 10 removed || fail "Alt+B: the disk record stays"
index_gone() { ! mdir -a -i "$work/floppy.img" :: 2>/dev/null | grep -q '000001'; }
wait_until 10 index_gone || fail "Alt+B: the index file stays"

tmux_ send-keys Escape
expect_exit 0
echo "disk_entry: Alt+F1 shows the image, Alt+D enters it, a second Alt+D finds it catalogued, Alt+L relabels it, Alt+B removes it"
