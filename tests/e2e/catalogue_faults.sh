#!/usr/bin/env bash
# The catalogue in places users meet, with the real programs: rarad /LPV on a catalogue
# directory that is not there, and on a read-only copy without a category file, shows the
# chooser and the list and writes nothing; zavi's Alt+D with the catalogue on a full disk
# (a small tmpfs, as root) shows why nothing was stored, the form stays, and the program
# goes on to its next keys and ends in order. No "Runtime error" anywhere.
set -u
bin=$(cd "${1:?usage: catalogue_faults.sh <bindir>}" && pwd)
source "$(dirname "$0")/keyecho_tmux.bash"
source "$(dirname "$0")/config.bash"
work=$(mktemp -d)
trap 'cleanup; chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
writer="$bin/catalogue_writer"
no_stop() { pane_has "Runtime error" && fail "$1: the run-time stop"; return 0; }

# rarad /LPV, Ctrl+Enter on the chooser's root, the list, Esc.
list_by_category() {
  wait_screen "EDITOR VRSTA..."
  tmux_ send-keys C-j
  wait_screen "Ispis programa ..."
  screen_has " (BROJ PROGRAMA: $1, " || fail "$2: $(row 25)"
  tmux_ send-keys Escape
  wait_for "Upisi RARAD /? za komandne opcije...."
  expect_exit 0
  no_stop "$2"
}

mkdir -p "$work/HOME" "$work/KAT"
cd "$work/HOME" || exit 1
write_config DORVEX.CFG 'PATH_KATALOGA=K:\NEMA'
start_pane "cd '$work/HOME' && env TERM=xterm-256color DORVEX_DRIVES='K=$work/KAT' '$bin/rarad' /LPV"
list_by_category 0 "a catalogue directory that is not there"
[[ -e $work/KAT/NEMA ]] && fail "rarad made the missing directory"

# A read-only copy of a catalogue without its category file.
write_config DORVEX.CFG 'PATH_KATALOGA=K:\'
(cd "$work/HOME" && DORVEX_DRIVES="K=$work/KAT" "$writer" enter GAME 3 EXE) || fail "catalogue_writer"
rm -f "$work/KAT/POPIS.CSV"
read_only="'$bin/rarad' /LPV"
if ((EUID == 0)); then  # root writes into any directory: a read-only mount of its own
  read_only="unshare -m sh -c \"mount --bind '$work/KAT' '$work/KAT' && mount -o remount,bind,ro '$work/KAT' && exec $read_only\""
else
  chmod a-w "$work/KAT"
fi
start_pane "cd '$work/HOME' && env TERM=xterm-256color DORVEX_DRIVES='K=$work/KAT' $read_only"
list_by_category 3 "a read-only copy without a category file"
[[ -e $work/KAT/POPIS.CSV ]] && fail "rarad wrote a category file into the copy"
chmod u+w "$work/KAT"

if ((EUID != 0)); then
  echo "catalogue_faults: rarad lists a missing and a read-only catalogue; a full disk needs root, skipped"
  exit 0
fi

# zavi's Alt+D with the catalogue on a full disk: a new disk in A:, the form stored.
mkdir -p "$work/DISK" "$work/FULL"
printf 'doom' >"$work/DISK/DOOM.EXE"
write_config DORVEX.CFG 'PATH_KATALOGA=K:\' LABEL=1 LABELA=1
full="mount -t tmpfs -o size=256k tmpfs '$work/FULL' && { cat /dev/zero >'$work/FULL/FILLER' 2>/dev/null; true; }"
zavi="env TERM=xterm-256color DORVEX_DRIVES='A=$work/DISK,label=IGRE,serial=1A2B-3C4D,medium=2;K=$work/FULL' '$bin/zavi' 'A:\\'"
left="ls '$work/FULL' | grep -c -e CSD -e '[$]'"
start_pane "cd '$work/HOME' && unshare -m sh -c \"$full && $zavi; rc=\\\$?; echo LEFT=\\\$($left); exit \\\$rc\""
wait_screen "  DOOM     EXE"
tmux_ send-keys M-d
wait_screen " Upis diska u katalog..."
tmux_ send-keys End Enter
wait_screen "GRESKA!!! Disk je pun: K:\\POPIS.CSD"
tmux_ send-keys Enter
wait_screen " ZAVI DISKA U KATALOG "
tmux_ send-keys Escape
wait_gone " Upis diska u katalog..."
tmux_ send-keys M-F1
wait_screen "Ime diska: IGRE"
screen_has "UPISANO U KATALOGU" && fail "a disk that could not be stored shows as catalogued"
tmux_ send-keys Escape
tmux_ send-keys Escape
wait_for "Dobar vam DOS!"
expect_exit 0
wait_for "LEFT=0"
no_stop "a full disk"
[[ -e $work/DISK/000001.CAT ]] && fail "an index file on a disk that was not stored"
echo "catalogue_faults: rarad lists a missing and a read-only catalogue without writing; zavi's Alt+D on a full disk says so and goes on"
