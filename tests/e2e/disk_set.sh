#!/usr/bin/env bash
# Programs on several disks in ZAVI. Ctrl+F9 on the first volume of an ARJ set made with
# arj -v whose last two volumes are on a second diskette: ZAVI asks for the next disk, the
# image in drive A: is changed, the second disk is entered on the way, and one program of
# four volumes on two disks is stored with its links. Then Alt+I for three disks, killed
# while it waits for the second: no program, link or link index is left.
set -u
bin=$(cd "${1:?usage: disk_set.sh <bindir>}" && pwd)
source "$(dirname "$0")/keyecho_tmux.bash"
source "$(dirname "$0")/config.bash"
need_tools mkfs.fat mcopy arj
work=$(mktemp -d)
trap 'cleanup; rm -rf "$work"' EXIT
export MTOOLS_SKIP_CHECK=1

mkdir -p "$work/HOME" "$work/KAT" "$work/set"
# The catalogue on K:, IME 1 (the file name), ZAVI 2 (the form opens).
write_config "$work/HOME/DORVEX.CFG" 'PATH_KATALOGA=K:\' LABEL=5 LABELA=5
head -c 150000 /dev/urandom >"$work/set/DATA.BIN"
(cd "$work/set" && arj a -v50K -y SET.ARJ DATA.BIN >/dev/null 2>&1)
[ -f "$work/set/SET.A03" ] || fail "arj made no four volumes"
mkfs.fat -C -n PRVA -i 11111111 "$work/first.img" 1440 >/dev/null
mkfs.fat -C -n DRUGA -i 22222222 "$work/second.img" 1440 >/dev/null
mcopy -i "$work/first.img" "$work/set/SET.ARJ" "$work/set/SET.A01" ::
mcopy -i "$work/second.img" "$work/set/SET.A02" "$work/set/SET.A03" ::
cp "$work/first.img" "$work/drive.img"

# The disk in drive A: is changed: another image file in the same place.
insert() { cp "$work/$1.img" "$work/drive.tmp" && mv "$work/drive.tmp" "$work/drive.img"; }
size() { stat -c %s "$work/KAT/POPIS$1" 2>/dev/null || echo 0; }
start() {
  start_pane "cd '$work/HOME' && env TERM=xterm-256color DORVEX_DRIVES='A=$work/drive.img;K=$work/KAT' '$bin/zavi'"
  wait_screen " (F1-Help)  (ESC-Izlaz)"
  tmux_ send-keys M-1
  wait_screen " DISK   A: $1"
}

start PRVA
wait_screen "  SET      ARJ"
tmux_ send-keys M-j
tmux_ send-keys -l 'SET.AR'
tmux_ send-keys IC C-F9
wait_screen "Da li zelis upisati u katalog oznacene datoteke? (D/N)?"
tmux_ send-keys d
wait_screen " Opis diska  : PRVA"
tmux_ send-keys End Enter
wait_screen "Ubaci sljedecu disketu u drajv A. (Trazim SET.A02...)"
insert second
tmux_ send-keys Enter
wait_screen " Opis diska  : DRUGA"
tmux_ send-keys End Enter
wait_screen " Upis programa u katalog..."
screen_has " Ime programa: SET" || fail "Ctrl+F9: the form is not named after the set"
screen_has " Broj disketa: 4" || fail "Ctrl+F9: the form does not count four volumes"
tmux_ send-keys End Enter
wait_screen "Vrati 1. disketu u drajv... (PRVA)."
insert first
tmux_ send-keys Enter
wait_screen " (F1-Help)  (ESC-Izlaz)"
[ "$(size .CSP)" = 108 ] || fail "Ctrl+F9: no program record"
count=$(od -An -tu1 -j48 -N1 "$work/KAT/POPIS.CSP" | tr -d ' ')
[ "$count" = 4 ] || fail "stored disk count is $count"
length=$(od -An -tu4 -j96 -N4 "$work/KAT/POPIS.CSP" | tr -d ' ')
expected=$(cat "$work"/set/SET.A* | wc -c)
[ "$length" = "$expected" ] || fail "stored length is $length, not $expected"
links=$(od -An -td4 -w16 "$work/KAT/POPIS.CSL" | tr -s ' ')
[ "$links" = " 1 2 2" ] || fail "stored links are \"$links\""
index=$(od -An -tu1 -w9 "$work/KAT/POPIS.CSI" | tr -s ' ')
[ "$index" = " 1 0 0 0 0 0 0 0 3" ] || fail "stored link index is \"$index\""
tmux_ send-keys Escape
expect_exit 0

# Alt+I over three disks, the first one new: zavi is killed at the second.
rm -f "$work"/KAT/* "$work/drive.img"
mkfs.fat -C -n NOVA -i 33333333 "$work/drive.img" 1440 >/dev/null
start NOVA
tmux_ send-keys M-i
wait_screen "Unesi broj disketa (CD-ova):"
tmux_ send-keys -l 3
tmux_ send-keys Enter
wait_screen " Opis diska  : NOVA"
tmux_ send-keys End Enter
wait_screen "Ubaci 2. disketu (CD) u drajv A."
[ "$(size .CSD)" = 48 ] || fail "Alt+I: the first disk was not entered"
zavi=$(pgrep -P "$(tmux_ display -p '#{pane_pid}')")
[ -n "$zavi" ] || fail "no zavi process under the pane"
kill -9 $zavi
wait_for "EXIT=137"
for ext in .CSP .CSL .CSI; do
  [ "$(size $ext)" = 0 ] || fail "Alt+I killed midway left $ext"
done
echo "disk_set: Ctrl+F9 enters an ARJ set over two diskettes with its links; Alt+I killed midway leaves no program or link"
