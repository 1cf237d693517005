#!/usr/bin/env bash
# The first start and the extension table in a real terminal: ZAVI started with an empty
# HOME in a directory without DORVEX.CFG opens the configuration form, F10 saves it into
# the catalogue directory ~/.local/share/dorvex and a copy into ~/.config/dorvex, Esc
# leaves the first help topic for the browser, and a second start from another directory
# reads the saved file.
# F9 makes the entry TXT : cat, and Enter on a .TXT file shows its text through cat
# before the panel comes back.
set -u
bin=$(cd "${1:?usage: hotkeys.sh <bindir>}" && pwd)
source "$(dirname "$0")/keyecho_tmux.bash"
work=$(mktemp -d)
trap 'cleanup; rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/cwd" "$work/other"
printf 'hello from the table\n' >"$work/other/README.TXT"
catalogue=$work/home/.local/share/dorvex

# zavi_in DIR: the command that starts ZAVI in DIR with the empty HOME.
zavi_in() {
  echo "cd '$1' && env -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME='$work/home' TERM=xterm-256color '$bin/zavi'"
}

start_pane "$(zavi_in "$work/cwd")"
wait_screen "KONFIGURIRANJE KATALOGA..."
tmux_ send-keys F10
wait_screen "HELP Sustav 1.0"
tmux_ send-keys Escape
wait_screen " (F1-Help)  (ESC-Izlaz)"
[ -f "$catalogue/DORVEX.CFG" ] || fail "F10 wrote no DORVEX.CFG into $catalogue"
cmp -s "$catalogue/DORVEX.CFG" "$work/home/.config/dorvex/DORVEX.CFG" ||
  fail "no copy of DORVEX.CFG in ~/.config/dorvex"
[ -e "$work/cwd/DORVEX.CFG" ] && fail "F10 wrote DORVEX.CFG into the start directory"
tmux_ send-keys Escape
wait_screen "EXIT=0"

start_pane "$(zavi_in "$work/other")"
wait_screen " (F1-Help)  (ESC-Izlaz)"
screen_has "KONFIGURIRANJE" && fail "the second start opened the form again"

tmux_ send-keys F9
wait_screen " EDITOR EKSTENZIJA...."
tmux_ send-keys IC
wait_screen "Unesi ekstenziju/tipku"
tmux_ send-keys txt Enter
wait_screen "(TXT ): "
tmux_ send-keys cat Enter
wait_screen "TXT  : cat"
tmux_ send-keys Escape
wait_screen "Da li da snimim promjene? (D/N):"
tmux_ send-keys d
wait_screen " (F1-Help)  (ESC-Izlaz)"
grep -q "^TXT  : cat"$'\r'"$" "$catalogue/DORVEX.EXT" || fail "DORVEX.EXT: $(cat -A "$catalogue/DORVEX.EXT")"

# What the child writes passes through the terminal: the pane's output is logged.
tmux_ pipe-pane -o "cat >>'$work/output'"
readme_row=$(tmux_ capture-pane -p | grep -n "^  README" | cut -d: -f1)
[ -n "$readme_row" ] || fail "no README.TXT line"
for ((i = 4; i < readme_row; i++)); do tmux_ send-keys Down; done
tmux_ send-keys Enter
wait_until 10 grep -q "hello from the table" "$work/output" || fail "cat did not show the text"
wait_screen " (F1-Help)  (ESC-Izlaz)"
wait_screen "  README   TXT"
tmux_ send-keys Escape
wait_screen "EXIT=0"
echo PASS
