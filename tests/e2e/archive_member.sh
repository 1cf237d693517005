#!/usr/bin/env bash
# A member two levels down in an ARJ archive made by arj, opened with Enter: arj, the
# configured archiver, takes it out into a fresh directory below TMP_PATH, the TXT
# command of DORVEX.EXT (cat) shows it, and the directory is gone afterwards. A member of
# a long name reaches its command (TEX: echo) under that name, and F10 takes it out under
# that name into a directory of the picker.
set -u
bin=$(cd "${1:?usage: archive_member.sh <bindir>}" && pwd)
source "$(dirname "$0")/keyecho_tmux.bash"
source "$(dirname "$0")/config.bash"
command -v arj >/dev/null || { echo "archive_member: arj is not installed; skipped"; exit 0; }
work=$(mktemp -d /tmp/dvXXXXXX)  # a valid 8.3 name, so that its DOS path needs no alias
trap 'cleanup; rm -rf "$work"' EXIT
dos() { printf 'C:%s' "${1//\//\\}"; }

mkdir -p "$work/PANEL" "$work/TMP" "$work/SRC/DOC/SUB"
arj_dos=$(dos "$(command -v arj)")
write_config "$work/PANEL/DORVEX.CFG" "PATH_KATALOGA=$(dos "$work/PANEL")" \
  "TMP_PATH=$(dos "$work/TMP")" "ARJ_PATH=$arj_dos"
printf 'TXT  : cat\r\nTEX  : echo\r\n' >"$work/PANEL/DORVEX.EXT"
printf 'two levels down, out of the archive\n' >"$work/SRC/DOC/SUB/DEEP.TXT"
printf 'top\n' >"$work/SRC/DEEP.TXT"
printf 'long\n' >"$work/SRC/longmembername.text"
(cd "$work/SRC" && arj a "$work/PANEL/PACK.ARJ" DOC/SUB/DEEP.TXT DEEP.TXT longmembername.text >/dev/null)

start_pane "cd '$work/PANEL' && env TERM=xterm-256color '$bin/zavi'"
wait_screen " (F1-Help)  (ESC-Izlaz)"
pack_row=$(tmux_ capture-pane -p | grep -n "^  PACK     ARJ" | cut -d: -f1)
[[ -n $pack_row ]] || fail "no PACK.ARJ line"
for ((i = 4; i < pack_row; i++)); do tmux_ send-keys Down; done
tmux_ send-keys Enter
wait_screen " ARHIVA: "
expect_row 5 "  DOC           <DIR>"
tmux_ send-keys Down Enter
wait_screen "  SUB           <DIR>"
tmux_ send-keys Down Enter
wait_screen "  DEEP     TXT        36 "
tmux_ pipe-pane -o "cat >>'$work/output'"
tmux_ send-keys Down Enter
wait_until 10 grep -q "two levels down, out of the archive" "$work/output" ||
  fail "cat did not show the member: $(cat -v "$work/output" | tail -5)"
grep -q "^top" "$work/output" && fail "the top-level DEEP.TXT was shown instead"
wait_screen "  DEEP     TXT        36 "
wait_empty "$work/TMP"

tmux_ send-keys Home Enter
wait_screen "  SUB           <DIR>"
tmux_ send-keys Home Enter
wait_screen "  longmembername text"
tmux_ send-keys Down Down Down Enter
wait_until 10 grep -q "/longmembername.text" "$work/output" ||
  fail "echo did not get the real name: $(cat -v "$work/output" | tail -5)"
wait_screen "  longmembername text"
wait_empty "$work/TMP"

# F10 takes the member under the cursor out into the directory the picker accepts (it
# starts in the archive's own), under its real name.
tmux_ send-keys F10
wait_screen "F10-O.k."
tmux_ send-keys F10
wait_until 10 test -f "$work/PANEL/longmembername.text" || fail "F10 made no longmembername.text"
[[ $(cat "$work/PANEL/longmembername.text") == long ]] || fail "F10 wrote another file"
wait_empty "$work/TMP"

tmux_ send-keys Escape
expect_exit 0
echo "archive_member: members taken out by arj, shown by cat and echo and put out by F10 under their names"
