#!/usr/bin/env bash
# The file on a disk that is not in the drive: ZAVI enters two diskette images in turn in
# drive A: (each image saved back with the index file the entry wrote on it), then, with
# the second in the drive, Alt+T finds a file of the first; Enter asks for the first
# disk, refuses the second, and once the first image is in A: and a key is pressed the
# panel stands on the file in its directory. RARAD's start menu searches the same files.
set -u
bin=$(cd "${1:?usage: file_search.sh <bindir>}" && pwd)
source "$(dirname "$0")/keyecho_tmux.bash"
source "$(dirname "$0")/config.bash"
need_tools mkfs.fat mmd mcopy
work=$(mktemp -d)
trap 'cleanup; rm -rf "$work"' EXIT
export MTOOLS_SKIP_CHECK=1

mkdir -p "$work/HOME" "$work/KAT" "$work/src"
write_config "$work/HOME/DORVEX.CFG" 'PATH_KATALOGA=K:\' LABEL=1 LABELA=5
for name in A.COM QEDIT.EXE Z.TXT; do printf '%s' "$name" >"$work/src/$name"; done
mkfs.fat -C -n ALATI -i 1A2B3C4D "$work/alati.img" 1440 >/dev/null
mmd -i "$work/alati.img" ::/UTILS
mcopy -i "$work/alati.img" "$work/src/A.COM" "$work/src/QEDIT.EXE" "$work/src/Z.TXT" ::/UTILS/
mkfs.fat -C -n IGRE -i 5E6F7A8B "$work/igre.img" 1440 >/dev/null
mcopy -i "$work/igre.img" "$work/src/Z.TXT" ::/DOOM.EXE

# A disk goes into drive A: as another image file in its place; taken out, the image
# keeps what the drive wrote on it.
insert() { cp "$work/$1.img" "$work/drive.tmp" && mv "$work/drive.tmp" "$work/drive.img"; }
take_out() { cp "$work/drive.img" "$work/$1.img"; }
found() {
  out=$(cd "$work/HOME" && DORVEX_DRIVES="K=$work/KAT" "$bin/rarad" --find "$1" 2>/dev/null)
}

insert alati
start_pane "cd '$work/HOME' && env TERM=xterm-256color DORVEX_DRIVES='A=$work/drive.img;K=$work/KAT' '$bin/zavi'"
wait_screen " (F1-Help)  (ESC-Izlaz)"
for disk in alati igre; do
  tmux_ send-keys M-1
  wait_screen " DISK   A: ${disk^^}"
  tmux_ send-keys M-d
  wait_screen " Upis diska u katalog..."
  tmux_ send-keys End Enter
  [[ $disk == alati ]] && what='QEDIT*' || what='DOOM*'
  wait_until 10 found "$what" || fail "Alt+D: $what is not in the file index"
  take_out $disk
  [[ $disk == alati ]] && insert igre
done

tmux_ send-keys M-t
wait_screen " Trazi: "
tmux_ send-keys -l qedit
wait_screen "ALATI        \\UTILS\\QEDIT.EXE"
screen_has " Nadjeno: 1" || fail "Alt+T: not one match"
tmux_ send-keys Enter
wait_screen "Ubaci disk ALATI (indeks 1) u drajv A: i pritisni tipku"
tmux_ send-keys Space
wait_screen "GRESKA!!! U drajvu A: nije disk ALATI (indeks 1)."
tmux_ send-keys Space
wait_screen "Ubaci disk ALATI (indeks 1) u drajv A: i pritisni tipku"
insert alati
tmux_ send-keys Space
wait_screen " DISK   A: ALATI"
wait_screen "  QEDIT    EXE"
# Ins marks the entry under the cursor: the only file of 9 bytes is QEDIT.EXE.
tmux_ send-keys IC
wait_screen " Oznaceno : 9 bajta u 1 datoteci"
# Only A:\UTILS holds these files, and the root has no "..".
screen_has "  ..            <DIR>" || fail "not in A:\\UTILS"

tmux_ send-keys Escape
expect_exit 0

# RARAD: the start menu's last item searches the same files; Enter shows the disk.
start_pane "cd '$work/HOME' && env TERM=xterm-256color DORVEX_DRIVES='K=$work/KAT' '$bin/rarad'"
wait_screen "        TRAZENJE DATOTEKA "
tmux_ send-keys Down Down Down Enter
wait_screen " Trazi: "
tmux_ send-keys -l 'doom'
wait_screen "IGRE         \DOOM.EXE"
tmux_ send-keys Enter
wait_screen " OPIS        : IGRE"
tmux_ send-keys Escape Escape
wait_screen "        TRAZENJE DATOTEKA "
tmux_ send-keys Escape
expect_exit 0
echo "file_search: Alt+T finds a file of a disk not in the drive, Enter asks for it, refuses another and puts the panel on the file; RARAD's menu item shows the disk"
