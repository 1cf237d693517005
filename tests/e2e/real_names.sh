#!/usr/bin/env bash
# Real names in ZAVI's browser: Alt+N shows "Long File Name.text" for its alias, cut to
# the name column, and the whole name in the bottom row under the cursor; on a diskette
# image made by mcopy, short names holding a CP437 letter (ÜRLAUB~1.TXT) are copied with
# F10 (arriving under their long name), renamed with Alt+F9 and deleted with Del. With
# DORVEX_CODEPAGE=852 a description DOS wrote in CP852 is readable.
set -u
bin=$(cd "${1:?usage: real_names.sh <bindir>}" && pwd)
source "$(dirname "$0")/keyecho_tmux.bash"
source "$(dirname "$0")/config.bash"
need_tools mkfs.fat mcopy mmd mdir fsck.fat
work=$(mktemp -d)
trap 'cleanup; rm -rf "$work"' EXIT
export MTOOLS_SKIP_CHECK=1

mkdir -p "$work/PANEL" "$work/files"
write_config "$work/PANEL/DORVEX.CFG"
printf 'long' >"$work/PANEL/Long File Name.text"
printf 'read' >"$work/PANEL/README.TXT"
printf 'README.TXT \x9farobnjak i \xa6aba\r\n' >"$work/PANEL/DESCRIPT.ION"
printf 'ljeto' >"$work/files/Ürlaub 2024.txt"
printf 'zima' >"$work/files/Ürlaub 2025.txt"
img=$work/floppy.img
mkfs.fat -C "$img" 1440 >/dev/null
mcopy -i "$img" "$work/files/Ürlaub 2024.txt" "$work/files/Ürlaub 2025.txt" ::
mmd -i "$img" ::DEST

# to_entry TEXT: the cursor onto the first panel line that starts with TEXT.
to_entry() {
  local at
  at=$(tmux_ capture-pane -p | grep -nF -- "$1" | head -1 | cut -d: -f1)
  [[ -n $at ]] || fail "no line \"$1\""
  tmux_ send-keys Home
  for ((i = 4; i < at; i++)); do tmux_ send-keys Down; done
}

start_pane "cd '$work/PANEL' && env TERM=xterm-256color DORVEX_DRIVES='A=$img' DORVEX_CODEPAGE=852 '$bin/zavi'"
wait_screen " (F1-Help)  (ESC-Izlaz)"
wait_screen "carobnjak i Zaba"
tmux_ capture-pane -p | grep -Eq "^  LON~[A-Z0-9_]{4} TEX +4 " || fail "no alias of the long name"
tmux_ send-keys M-n
wait_screen "  Long File N» "
to_entry "  Long File N»"
expect_row 25 "Long File Name.text"
tmux_ send-keys M-n
wait_until 5 sh -c "! tmux -L '$socket' capture-pane -p | grep -qF 'Long File N»'" ||
  fail "Alt+N again still shows real names"

tmux_ send-keys M-1
wait_screen "  ÜRLAUB~1 TXT         5 "
to_entry "  ÜRLAUB~1 TXT"
tmux_ send-keys IC
wait_screen " Oznaceno : 5 bajta u 1 datoteci"
tmux_ send-keys F10
wait_screen "CILJNI DIREKTORIJ:"
tmux_ send-keys Up
tmux_ send-keys -l 'A:\DEST'
wait_screen 'A:\DEST '
tmux_ send-keys Enter
wait_screen " Oznaceno : 0 bajta u 0 datoteka"
screen_has "GRESKA" && fail "the copy gave a message"

to_entry "  ÜRLAUB~2 TXT"
tmux_ send-keys M-F9
wait_screen " Novo ime: "
tmux_ send-keys Up
tmux_ send-keys -l 'ZIMA.TXT'
tmux_ send-keys Enter
wait_screen "  ZIMA     TXT         4 "

to_entry "  ÜRLAUB~1 TXT"
tmux_ send-keys IC
wait_screen " Oznaceno : 5 bajta u 1 datoteci"
tmux_ send-keys DC
wait_screen "-Brisanje datoteka/direktorija"
tmux_ send-keys Enter
wait_screen " Oznaceno : 0 bajta u 0 datoteka"
screen_has "RLAUB~1" && fail "ÜRLAUB~1.TXT not deleted"

tmux_ send-keys Escape
expect_exit 0
fsck.fat -n "$img" >/dev/null 2>&1 || fail "fsck.fat finds faults in the image"
mdir -a -i "$img" ::DEST | grep -qF "Ürlaub 2024.txt" || fail "the copy lost its long name"
[[ $(mtype -i "$img" "::DEST/Ürlaub 2024.txt") == ljeto ]] || fail "the copy lost its bytes"
mdir -i "$img" :: | grep -q "RLAUB" && fail "an ÜRLAUB file is left in the root"
echo "real_names: Alt+N shows the real name; a CP437 short name copied, renamed and deleted; a CP852 description readable"
