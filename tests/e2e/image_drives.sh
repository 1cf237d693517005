#!/usr/bin/env bash
# ZAVI with a diskette image as A: and an ISO image as D:: Alt+1 and Alt+4 show the
# image's files, its label and its free space in the panel frame.
set -u
bin=$(cd "${1:?usage: image_drives.sh <bindir>}" && pwd)
source "$(dirname "$0")/keyecho_tmux.bash"
source "$(dirname "$0")/config.bash"
need_tools mkfs.fat mcopy xorriso
work=$(mktemp -d)
trap 'cleanup; rm -rf "$work"' EXIT
export MTOOLS_SKIP_CHECK=1

mkdir -p "$work/HOME" "$work/cd/Install Files"
write_config "$work/HOME/DORVEX.CFG"
mkfs.fat -C -n GAMES96 -i 1A2B3C4D "$work/floppy.img" 1440 >/dev/null
printf 'doom' >"$work/doom.exe"
mcopy -i "$work/floppy.img" "$work/doom.exe" ::DOOM.EXE
mmd -i "$work/floppy.img" ::SAVES
printf 'setup' >"$work/cd/Install Files/setup program.exe"
printf 'read' >"$work/cd/README.TXT"
xorriso -as mkisofs -quiet -J -V UTILS_CD -o "$work/cd.iso" "$work/cd" 2>/dev/null

free_of() { mdir -i "$work/floppy.img" :: | sed -n 's/^ *\([0-9][0-9 ]*\) bytes free/\1/p' | tr -d ' '; }

start_pane "cd '$work/HOME' && env TERM=xterm-256color DORVEX_DRIVES='A=$work/floppy.img;D=$work/cd.iso' '$bin/zavi'"
wait_screen " (F1-Help)  (ESC-Izlaz)"

tmux_ send-keys M-1
wait_screen "  DOOM     EXE         4 "
screen_has "  SAVES         <DIR>" || fail "A: no SAVES directory"
screen_has "A:" || fail "A: drive not in the frame"
screen_has "GAMES96" || fail "A: label not in the frame"
free=$(free_of)
grouped=$(sed ':a;s/\B[0-9]\{3\}\>/,&/;ta' <<<"$free")
screen_has "SLOBODNO: $grouped By" || fail "A: free space $grouped not in the frame"

tmux_ send-keys M-4
wait_screen "  README  ░TXT         4 "  # ░: read-only, as every file of a CD
# "Install Files" under its alias: three letters, a tilde and four of a hash.
tmux_ capture-pane -p | grep -Eq "^  INS~[A-Z0-9_]{4} +<DIR>" || fail "D: no aliased directory"
screen_has "UTILS_CD" || fail "D: label not in the frame"

# Another diskette put into A: (its image copied over the first): the next key reads the
# panel as for a new disk.
mkfs.fat -C -n SECOND -i 5E5E5E5E "$work/second.img" 1440 >/dev/null
mcopy -i "$work/second.img" "$work/doom.exe" ::QUAKE.EXE
tmux_ send-keys M-1
wait_screen "  DOOM     EXE         4 "
cp "$work/second.img" "$work/floppy.img"
tmux_ send-keys Down
wait_screen "  QUAKE    EXE         4 "
screen_has "SECOND" || fail "A: the new diskette's label not in the frame"
screen_has "DOOM" && fail "A: the first diskette's file still listed"

tmux_ send-keys Escape
expect_exit 0
echo "image_drives: diskette and ISO images shown with label and free space, a new diskette read"
