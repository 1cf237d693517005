#!/usr/bin/env bash
# Commands on every drive in a real terminal: a typed command's output stays on the
# terminal's own screen above the key prompt and the panel comes back whole after the key;
# F4 hands a file of a FAT image and of an ISO image to its command as a copy with the
# file's bytes, a change to the FAT image's copy goes back onto the image after "D", and
# nothing stays below TMP_PATH; a command typed on the ISO's drive runs in the start
# directory and leaves the panel where it was.
set -u
bin=$(cd "${1:?usage: commands_on_drives.sh <bindir>}" && pwd)
source "$(dirname "$0")/keyecho_tmux.bash"
need_tools mkfs.fat mcopy mtype fsck.fat xorriso
work=$(mktemp -d /tmp/dvXXXXXX)  # a valid 8.3 name, so that its DOS path needs no alias
trap 'cleanup; rm -rf "$work"' EXIT
export MTOOLS_SKIP_CHECK=1
dos() { printf 'C:%s' "${1//\//\\}"; }

mkdir -p "$work/PANEL" "$work/TMP" "$work/cd"
printf '%s\r\n%s\r\nPOPIS\r\n\r\n\r\n\r\n\r\n\r\n\r\n1\r\n3\r\n3\r\n1\r\n2\r\n1\r\n1\r\n2\r\n0\r\n' \
  "$(dos "$work/PANEL")" "$(dos "$work/TMP")" >"$work/PANEL/DORVEX.CFG"
printf 'F4   : cp -- "$1" %s/x\r\nF5   : echo more >> "$1"\r\n' "$work" >"$work/PANEL/DORVEX.EXT"
printf 'on the diskette\n' >"$work/long.txt"
mkfs.fat -C "$work/floppy.img" 1440 >/dev/null
mcopy -i "$work/floppy.img" "$work/long.txt" "::Long Name.text"
printf 'on the cd\n' >"$work/cd/README.TXT"
xorriso -as mkisofs -quiet -R -J -V UTILS -o "$work/cd.iso" "$work/cd" 2>/dev/null

alternate() { tmux_ display -p '#{alternate_on}'; }
tmp_empty() { wait_empty "$work/TMP"; }
no_question() { ! screen_has "(D/N)"; }
row_has() { [[ $(row "$1") == *"$2"* ]]; }

start_pane "cd '$work/PANEL' && env TERM=xterm-256color SHELL=/bin/sh \
DORVEX_DRIVES='A=$work/floppy.img;D=$work/cd.iso' '$bin/zavi'"
wait_screen " (F1-Help)  (ESC-Izlaz)"

# The output above the key prompt, on the terminal's own screen, until the key.
tmux_ send-keys -l 'echo HELLO-WORLD'
tmux_ send-keys Enter
wait_prompt_after "HELLO-WORLD"
[[ $(alternate) == 0 ]] || fail "the prompt is not on the terminal's own screen"
tmux_ send-keys Space
wait_screen " (F1-Help)  (ESC-Izlaz)"
[[ $(alternate) == 1 ]] || fail "the program's screen did not come back"
wait_until 5 screen_has "  DORVEX   EXT" || fail "the panel did not come back whole"
# While the panel is read again the command line still shows the command typed.
wait_gone "Ucitavam...."
screen_has_line "HELLO-WORLD" && fail "the command's output shows on the program's screen"

# A file of the FAT image: the command copies its copy; a changed copy goes back on "D".
tmux_ send-keys M-1
wait_screen "  LONGNA~1 TEX"
tmux_ send-keys F4
wait_until 10 test -s "$work/x" || fail "F4 made no copy"
cmp -s "$work/x" "$work/long.txt" || fail "the copy holds \"$(cat "$work/x")\""
tmp_empty
tmux_ send-keys F5
wait_screen "Datoteka je promijenjena. Da je vratim na disk? (D/N)"
tmux_ send-keys d
wait_until 5 no_question || fail "the question stays"
tmp_empty

# A file of the ISO, and a command typed on its drive.
rm -f "$work/x"
tmux_ send-keys M-4
wait_screen "  README  ░TXT"
tmux_ send-keys F4
wait_until 10 test -s "$work/x" || fail "F4 made no copy on D:"
[[ $(cat "$work/x") == "on the cd" ]] || fail "the ISO's copy holds \"$(cat "$work/x")\""
tmp_empty
tmux_ send-keys -l 'pwd'
tmux_ send-keys Enter
wait_prompt_after "$work/PANEL"  # pwd shows the start directory
tmux_ send-keys Space
wait_screen " (F1-Help)  (ESC-Izlaz)"
wait_until 5 row_has 2 "D: UTILS" || fail "the panel left D:: \"$(row 2)\""
wait_until 5 row_has 25 "Naredba je pokrenuta u $(dos "$work/PANEL" | tr a-z A-Z)" ||
  fail "row 25 is \"$(row 25)\""

tmux_ send-keys Escape
expect_exit 0
[[ $(mtype -i "$work/floppy.img" "::Long Name.text") == $'on the diskette\nmore' ]] ||
  fail "the image holds \"$(mtype -i "$work/floppy.img" "::Long Name.text")\""
fsck.fat -n "$work/floppy.img" >/dev/null || fail "fsck.fat finds the image damaged"
echo "commands_on_drives: output kept until the key, image and CD files handed over as copies"
