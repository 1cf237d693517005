#!/usr/bin/env bash
# ZAVI's panel inside a ZIP archive made by zip: Enter on the archive shows its top level
# (the directory line of members that have no entry of their own), Enter on a directory
# line goes down a level, ".." goes back up and out to the directory with the cursor on
# the archive again.
set -u
bin=$(cd "${1:?usage: archive_panel.sh <bindir>}" && pwd)
source "$(dirname "$0")/keyecho_tmux.bash"
source "$(dirname "$0")/config.bash"
command -v zip >/dev/null || { echo "archive_panel: zip is not installed; skipped"; exit 0; }
work=$(mktemp -d)
trap 'cleanup; rm -rf "$work"' EXIT

mkdir -p "$work/PANEL" "$work/SRC/DOC/SUB"
write_config "$work/PANEL/DORVEX.CFG"
printf 'hello' >"$work/PANEL/AAA.TXT"
printf 'alpha\n' >"$work/SRC/DOC/A.TXT"
printf 'deep deep\n' >"$work/SRC/DOC/SUB/DEEP.TXT"
printf 'readme\n' >"$work/SRC/README"
(cd "$work/SRC" && zip -D -q "$work/PANEL/PACK.ZIP" README DOC/A.TXT DOC/SUB/DEEP.TXT)

start_pane "cd '$work/PANEL' && env TERM=xterm-256color '$bin/zavi'"
wait_screen " (F1-Help)  (ESC-Izlaz)"
pack_row=$(tmux_ capture-pane -p | grep -n "^  PACK     ZIP" | cut -d: -f1)
[[ -n $pack_row ]] || fail "no PACK.ZIP line"
for ((i = 4; i < pack_row; i++)); do tmux_ send-keys Down; done
sgr() { tmux_ capture-pane -p -e | sed -n "$1p"; }
wait_until 5 eval '[[ $(sgr $pack_row) != "$(sgr 4)" ]]' || fail "the cursor is not on PACK.ZIP"
on_cursor=$(sgr "$pack_row")
tmux_ send-keys Enter
wait_screen " ARHIVA: "
expect_row 4 "  ..            <DIR>"
expect_row 5 "  DOC           <DIR>"
expect_row 6 "  README               7 "
expect_row 23 " Izlistano: 7 bajta u 2 datoteke"

tmux_ send-keys Down Enter
wait_screen "  A        TXT         6 "
expect_row 3 "   DIR.: DOC"
expect_row 5 "  SUB           <DIR>"
tmux_ send-keys Down Enter
wait_screen "  DEEP     TXT        10 "
expect_row 3 "   DIR.: DOC\\SUB"

tmux_ send-keys Enter
wait_screen "  A        TXT         6 "
tmux_ send-keys Enter
wait_screen "  README               7 "
tmux_ send-keys Enter
wait_screen " DISK   C:"
screen_has "  AAA      TXT" || fail "not back in the directory"
wait_until 5 eval '[[ $(sgr $pack_row) == "$on_cursor" ]]' ||
  fail "the cursor is not back on PACK.ZIP: $(sgr "$pack_row" | cat -v)"

tmux_ send-keys Escape
expect_exit 0
echo "archive_panel: ZIP entered, walked down two levels and out again"
