#!/usr/bin/env bash
# RARAD's disk list on a terminal: /LD shows every disk in name order; Alt+S sorts by
# capacity with the cursor on its disk; Alt+P without a spooler writes DISKOVI.PRN in the
# current directory; Del of a disk that a program lies on asks twice and takes both;
# Space lists the programs of a disk; the start menu opens the list too; /LDS 0 0 holds
# only the full disks; Esc ends with the closing box; each row shows the disk's index at
# the right edge. Into a pipe the list is written as its printed pages.
set -u
bin=$(cd "${1:?usage: rarad_disk_list.sh <bindir>}" && pwd)
source "$(dirname "$0")/keyecho_tmux.bash"
source "$(dirname "$0")/config.bash"
work=$(mktemp -d)
trap 'cleanup; rm -rf "$work"' EXIT
mkdir -p "$work/HOME" "$work/KAT" "$work/bin"
write_config "$work/HOME/DORVEX.CFG" 'PATH_KATALOGA=K:\' LABEL=5 LABELA=5
# disk NAME INDEX TOTAL FREE: a 48-byte record, little-endian, medium 3.5".
le32() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $(($1 >> 8 & 255)))\\x$(printf %02x $(($1 >> 16 & 255)))\\x$(printf %02x $(($1 >> 24 & 255)))"; }
disk() {
  printf "\\x$(printf %02x ${#1})%s" "$1"
  zeros $((30 - ${#1}))
  le32 "$2"; le32 "$3"; le32 "$4"; printf '\x02'; le32 7
}
{
  disk IGRE 1 1457664 1000
  disk ALATI 2 737280 0
  disk ZVUK 3 1474560 1474560
} >"$work/KAT/POPIS.CSD"
# program NAME DISK NUMBER: a 108-byte record (firstDisk at offset 44, number at 100).
program() {
  printf "\\x$(printf %02x ${#1})%s" "$1"
  zeros $((43 - ${#1}))
  le32 "$2"; printf '\x01'; zeros 51; le32 "$3"; le32 0
}
{ program PROG 1 1; program ALAT 2 2; program ZVK 3 3; } >"$work/KAT/POPIS.CSP"

rarad() { echo "cd '$work/HOME' && env TERM=xterm-256color PATH='$work/bin' DORVEX_DRIVES='K=$work/KAT' '$bin/rarad' $*"; }

out=$(cd "$work/HOME" && DORVEX_DRIVES="K=$work/KAT" "$bin/rarad" /LD </dev/null 2>&1 | cat
  exit "${PIPESTATUS[0]}")
rc=$?
[[ $rc == 0 ]] || fail "/LD into a pipe: exit code $rc $out"
grep -qxF ' ALATI                |     737,280 |            0 |      737,280| 3.5"      |     2' \
  <<<"$out" || fail "/LD into a pipe: $out"

start_pane "$(rarad /LD)"
wait_screen "Lista upisanih diskova..."
# The index at the right edge, beyond the row's own columns.
[[ $(row 2) == *"│ Medij    Ind." ]] || fail "row 2: $(row 2)"
expect_row 3 " ALATI                │     737,280 │            0 │      737,280│ 3.5\"        2"
expect_row 4 " IGRE "
expect_row 5 " ZVUK "
tmux_ send-keys Down M-s
wait_screen "        PO KAPACITETU"
tmux_ send-keys Down Enter
expect_row 3 " ZVUK "
expect_row 4 " IGRE "
expect_row 5 " ALATI "

tmux_ send-keys M-p
wait_screen "Nema printera: lista je upisana u datoteku DISKOVI.PRN"
tmux_ send-keys Enter
grep -q '^ Ukupno: 3 ' "$work/HOME/DISKOVI.PRN" || fail "no totals in DISKOVI.PRN"
grep -q '^POPIS  Lista diskova' "$work/HOME/DISKOVI.PRN" || fail "no header in DISKOVI.PRN"

# The cursor is on IGRE (row 4), which PROG lies on.
tmux_ send-keys DC
wait_screen "Da li si siguran da zelis obrisati taj disk??? (D/N):"
tmux_ send-keys d
wait_screen "OPREZ!!! Na disku je programa: 1. Obrisati i njih? (D/N):"
tmux_ send-keys d
expect_row 3 " ZVUK "  # loaded again in the order chosen, the cursor on the second row
expect_row 4 " ALATI "
[[ $(stat -c %s "$work/KAT/POPIS.CSD") == 96 ]] || fail "Del: the disk is still stored"
[[ $(stat -c %s "$work/KAT/POPIS.CSP") == 216 ]] || fail "Del: the program is still stored"

# Space: the programs on ALATI (one of the two left), and back.
tmux_ send-keys Space
wait_screen " (BROJ PROGRAMA: 1, "
tmux_ send-keys Escape
wait_screen "Lista upisanih diskova..."
expect_row 4 " ALATI "
tmux_ send-keys Escape
wait_for "Upisi RARAD /? za komandne opcije...."
expect_exit 0

# The start menu's second item.
start_pane "$(rarad)"
wait_screen "RARAD DISKOVA"
tmux_ send-keys Down Enter
wait_screen "Lista upisanih diskova..."
expect_row 3 " ALATI "
tmux_ send-keys Escape
wait_screen "RARAD PROGRAMA"
tmux_ send-keys Escape
expect_exit 0

start_pane "$(rarad /LDS 0 0)"
wait_screen "Lista upisanih diskova..."
expect_row 3 " ALATI "
row_starts 4 " ZVUK " && fail "/LDS 0 0 holds a disk with free space"
tmux_ send-keys Escape
expect_exit 0
echo PASS
