#!/usr/bin/env bash
# RARAD's program list from a shell: the menu without a terminal gives one line and exit
# code 1; rarad /LPF '*.EXE' holds just the programs whose file is an .EXE; without
# options the menu opens the list of the root's programs and comes back; and while the
# list deletes programs, a second program (catalogue_writer, storing as ZAVI does) enters
# others into the same catalogue: afterwards every entered program is there, exactly the
# deleted ones are gone, and the root's totals count what is left.
set -u
bin=$(cd "${1:?usage: rarad_lists.sh <bindir>}" && pwd)
source "$(dirname "$0")/keyecho_tmux.bash"
source "$(dirname "$0")/config.bash"
work=$(mktemp -d)
trap 'cleanup; rm -rf "$work"' EXIT
cd "$work" || exit 1
write_config DORVEX.CFG PATH_KATALOGA=.
writer="$bin/catalogue_writer"

# The menu needs a terminal (a list without one is written out: rarad_scripts.sh).
"$bin/rarad" </dev/null >out.txt 2>err.txt
rc=$?
[[ $rc == 1 ]] || fail "rarad without a terminal: exit code $rc"
[[ $(cat out.txt err.txt | grep -c .) == 1 ]] || fail "without a terminal: $(cat out.txt err.txt)"
grep -q "terminal" err.txt || fail "without a terminal: $(cat err.txt)"

"$writer" enter GAME 3 EXE && "$writer" enter DOC 2 TXT || fail "catalogue_writer"
start_pane "cd '$work' && env TERM=xterm-256color '$bin/rarad' /LPF '*.EXE'"
wait_screen " (BROJ PROGRAMA: 3, DUZINA: 300 By)"
[[ $(row 24) == " CWD: <svi programi>"* ]] || fail "row 24: $(row 24)"
for n in 1 2 3; do screen_has "GAME$n" || fail "no GAME$n"; done
screen_has "DOC1" && fail "DOC1.TXT is in the list of .EXE files"
tmux_ send-keys Escape
wait_for "Upisi RARAD /? za komandne opcije...."
expect_exit 0

# Without options: the menu, whose item opens the list of the root's programs.
start_pane "cd '$work' && env TERM=xterm-256color '$bin/rarad'"
wait_screen "RARAD PROGRAMA"
tmux_ send-keys Enter
wait_screen " CWD: <ROOT>"
screen_has " (BROJ PROGRAMA: 5, DUZINA: 500 By)" || fail "menu: $(row 25)"
tmux_ send-keys Escape
wait_screen "Ispis kataloga ..."
tmux_ send-keys Escape
wait_for "Upisi RARAD /? za komandne opcije...."
expect_exit 0

# Two programs on one catalogue.
rm -f POPIS.*
"$writer" enter OLD 200 || fail "catalogue_writer"
start_pane "cd '$work' && env TERM=xterm-256color '$bin/rarad' /LPI 'OLD*'"
wait_screen " (BROJ PROGRAMA: 200, "
"$writer" enter NEW 600 >writer.txt 2>&1 &
writer_pid=$!
for ((k = 1; k <= 50; k++)); do
  tmux_ send-keys DC
  wait_screen "(D/N)"
  tmux_ send-keys d
  wait_screen " (BROJ PROGRAMA: $((200 - k)), " 20
  ((k > 1)) || kill -0 "$writer_pid" 2>/dev/null || fail "the writer was done before the first deletion"
done
wait "$writer_pid" || fail "catalogue_writer: $(cat writer.txt)"
tmux_ send-keys Escape
expect_exit 0

"$writer" list >names.txt || fail "catalogue_writer list"
[[ $(grep -c '^OLD' names.txt) == 150 ]] || fail "$(grep -c '^OLD' names.txt) OLD programs left"
[[ $(grep -c '^NEW' names.txt) == 600 ]] || fail "$(grep -c '^NEW' names.txt) NEW programs"
[[ $(grep -v TOTALS names.txt | sort | uniq -d | wc -l) == 0 ]] || fail "a name twice"
grep -qx "TOTALS 750 75000" names.txt || fail "totals: $(grep TOTALS names.txt)"
echo "rarad_lists: ok"
