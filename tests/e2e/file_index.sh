#!/usr/bin/env bash
# Every file on every disk: ZAVI enters a 1.44M diskette image holding a ZIP with a member
# two levels down and a directory of long UTF-8 names, and a host directory of long UTF-8
# names, each with Alt+D; rarad --find then finds the member (its path through the ZIP) and
# the long-named files with their disk's name and index, as lines and in TSV, CSV and JSON.
# Entered again after the ZIP was deleted from the image, the diskette's list no longer
# holds it; Alt+B takes the diskette's list out with the diskette.
set -u
bin=$(cd "${1:?usage: file_index.sh <bindir>}" && pwd)
source "$(dirname "$0")/keyecho_tmux.bash"
source "$(dirname "$0")/config.bash"
need_tools mkfs.fat mmd mcopy mdel zip python3
work=$(mktemp -d)
trap 'cleanup; rm -rf "$work"' EXIT
export MTOOLS_SKIP_CHECK=1 LC_ALL=C.UTF-8

mkdir -p "$work/HOME" "$work/KAT" "$work/src/NC/BIN" "$work/HOST/Putovanja ljeto"
write_config "$work/HOME/DORVEX.CFG" 'PATH_KATALOGA=K:\' LABEL=1 LABELA=5
printf 'norton' >"$work/src/NC/BIN/NCMAIN.EXE"
(cd "$work/src" && zip -q -r NC.ZIP NC) || fail "zip"
printf 'twelve bytes' >"$work/src/Godišnji izvještaj.txt"
mkfs.fat -C -n ALATI -i 1A2B3C4D "$work/floppy.img" 1440 >/dev/null
mmd -i "$work/floppy.img" ::/UTILS "::/Računi 2024"
mcopy -i "$work/floppy.img" "$work/src/NC.ZIP" ::/UTILS/NC.ZIP
mcopy -i "$work/floppy.img" "$work/src/Godišnji izvještaj.txt" "::/Računi 2024/"
printf 'sunce' >"$work/HOST/Putovanja ljeto/Dubrovnik izvještaj.txt"

drives="A=$work/floppy.img;B=$work/HOST,label=DOKUMENTI,serial=5555-6666,medium=3;K=$work/KAT"
find_files() {
  out=$(cd "$work/HOME" && DORVEX_DRIVES="K=$work/KAT" "$bin/rarad" --find "$@" 2>"$work/err")
  rc=$?
}
found() { find_files "$@" && [[ $rc == 0 ]]; }

start_pane "cd '$work/HOME' && env TERM=xterm-256color DORVEX_DRIVES='$drives' '$bin/zavi'"
wait_screen " (F1-Help)  (ESC-Izlaz)"
enter_disk() {
  tmux_ send-keys "$1"
  wait_screen "$2"
  tmux_ send-keys M-d
  wait_screen " Upis diska u katalog..."
  tmux_ send-keys End Enter
}
enter_disk M-1 "UTILS"
wait_until 10 found '*NCMAIN*' || fail "Alt+D: the member is not found: $rc $out $(cat "$work/err")"
enter_disk M-2 "PUT~"
wait_until 10 found 'dubrovnik' || fail "Alt+D: the host directory's file is not found"

# A file inside the directory of a file cut into the image: one line each, by disk.
find_files 'izvještaj'
python3 - "$rc" "$out" <<'EOF' || fail "rarad --find: $out"
import sys
rc, out = int(sys.argv[1]), sys.argv[2]
lines = [l.split("\t") for l in out.split("\n")]
assert rc == 0, rc
assert [l[:4] for l in lines] == [
    ["ALATI", "1", "\\Računi 2024\\Godišnji izvještaj.txt", "12"],
    ["DOKUMENTI", "2", "\\Putovanja ljeto\\Dubrovnik izvještaj.txt", "5"]], lines
assert all(len(l) == 6 and len(l[4]) == 16 and l[4][4] == "-" and l[4][13] == ":" for l in lines)
EOF
find_files '*NCMAIN*' --format csv
python3 - "$out" <<'EOF' || fail "rarad --find --format csv: $out"
import csv, io, sys
rows = list(csv.DictReader(io.StringIO(sys.argv[1], newline="")))
assert [(r["disk"], r["index"], r["path"], r["size"]) for r in rows] == [
    ("ALATI", "1", "\\UTILS\\NC.ZIP\\NC\\BIN\\NCMAIN.EXE", "6")], rows
EOF
find_files 'izvještaj' --format json
python3 - "$out" <<'EOF' || fail "rarad --find --format json: $out"
import json, sys
rows = json.loads(sys.argv[1])
assert [list(r) for r in rows] == [["disk", "index", "path", "size", "date", "description"]] * 2
assert [(r["disk"], r["index"], r["path"]) for r in rows] == [
    ("ALATI", 1, "\\Računi 2024\\Godišnji izvještaj.txt"),
    ("DOKUMENTI", 2, "\\Putovanja ljeto\\Dubrovnik izvještaj.txt")], rows
EOF
find_files '*.ZIP' --format tsv
[[ $rc == 0 && $(sed -n 2p <<<"$out") == $'ALATI\t1\t\\\\UTILS\\\\NC.ZIP\t'* ]] || fail "--format tsv: $out"
# The pattern is text even where a file of that name is at hand.
touch "$work/HOME/ncmain"
find_files 'ncmain'
[[ $rc == 0 && $out == ALATI$'\t'1$'\t''\UTILS\NC.ZIP\NC\BIN\NCMAIN.EXE'* ]] || fail "--find ncmain: $out"
find_files 'NIGDJE*'
[[ $rc == 1 && $out == "" ]] || fail "--find of nothing: exit status $rc, $out"

# The ZIP goes from the image: entered again, the diskette's list no longer holds it.
mdel -i "$work/floppy.img" ::/UTILS/NC.ZIP
tmux_ send-keys M-1
wait_screen "DISK   A: ALATI"
tmux_ send-keys M-d
wait_screen "Disk je upisan, ali se podaci razlikuju."
tmux_ send-keys d
gone() { find_files '*NCMAIN*' && [[ $rc == 1 ]]; }
wait_until 10 gone || fail "entered again: the deleted member is still found: $out"
found 'godišnji' || fail "entered again: the diskette's other files are not found"

# Alt+B: the diskette leaves the catalogue with its list; the host directory's stays.
tmux_ send-keys M-b
wait_screen "Da li sigurno zelis maknuti ovaj disk iz kataloga?"
tmux_ send-keys d
only_host() { find_files 'izvještaj' && [[ $rc == 0 && $out == DOKUMENTI* && $out != *ALATI* ]]; }
wait_until 10 only_host || fail "Alt+B: $out"

tmux_ send-keys Escape
expect_exit 0
echo "file_index: Alt+D reads the disks' files, rarad --find finds them in every format, a disk entered again and one taken out leave no old files"
