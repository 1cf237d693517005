#!/usr/bin/env bash
# Marked copy (F10), move (Alt+F10) and delete (Del) in ZAVI as the user feels it: N marked
# files of 500 bytes of a host directory with their DESCRIPT.ION (itself not marked), into
# an empty directory beside it with their descriptions, timed on an 80x25 tmux pane from
# the Enter of the dialog to the panel drawn after it. The peers, in the same run and in
# turn with it, typed into a shell on a pane of the same size from their Enter to the line
# the shell prints after: `cp -a`, `mv` and `rm -f` of the same files. Every run starts
# from the same files and checks what it left.
# Usage: bench/host_marked.sh ZAVI-BINARY [RUNS] [N]
set -u
zavi=$(realpath "${1:?usage: host_marked.sh ZAVI-BINARY [RUNS] [N]}")
runs=${2:-7}
n=${3:-2000}
here=$(dirname "$0")
source "$here/pane_pair.bash"
source "$here/../tests/e2e/config.bash"
command -v tmux >/dev/null || { echo "host_marked: tmux is missing" >&2; exit 1; }
mkdir "$work/home" "$work/kept"
write_config "$work/home/DORVEX.CFG" KOPIRANJE_OPISA=1 PODDIREKTORIJI=0
make_files "$work/kept" "$n"
# fresh: the source as kept, the target empty. The last run's directories are put aside,
# not removed: ext4 without a journal (as /tmp often is) passes over inodes freed in the
# last seconds when it makes files, which would time the removal along with the work.
fresh() {
  local aside
  aside=$(mktemp -d "$work/asideXXXXXX") && mv "$work/SRC" "$work/DST" "$aside/" 2>/dev/null
  cp -a "$work/kept" "$work/SRC" && mkdir "$work/DST"
}
count() { find "$work/$1" -name 'F*.TXT' | wc -l; }
# left SRC-FILES DST-FILES: what the run left where.
left() {
  local s d
  s=$(count SRC) d=$(count DST)
  ((s == $1 && d == $2)) || { echo "host_marked: $s files left in SRC, $d in DST" >&2; return 1; }
}

# marked: ZAVI on SRC, every file but DESCRIPT.ION marked (Gray+, Ins on it).
marked() {
  zavi_pane "$work/home" "$work/SRC" && until_screen z "DESCRIPT ION" &&
    tmux_ send-keys -t z KP+ && until_screen z " u $(grouped $((n + 1))) datotek" &&
    tmux_ send-keys -t z Down IC &&
    until_screen z " Oznaceno : $(grouped $((n * 500))) bajta u $(grouped "$n") datotek"
}
# to_target KEY: the dialog of KEY answered with the target directory.
to_target() {
  tmux_ send-keys -t z "$1" && until_screen z "CILJNI DIREKTORIJ:" && tmux_ send-keys -t z Up &&
    tmux_ send-keys -t z -l "$dst" && until_screen z "${dst^^}"
}
zavi_copy() { fresh && marked && to_target F10 && timed_keys " Oznaceno : 0 bajta u 0 datotek" Enter; }
zavi_move() { fresh && marked && to_target M-F10 && timed_keys " Izlistano: 0 bajta u 0 datotek" Enter; }
zavi_delete() {
  fresh && marked && tmux_ send-keys -t z DC && until_screen z "-Brisanje datoteka" &&
    timed_keys " Izlistano: 0 bajta u 0 datotek" Enter
}
run() {
  local side=$1 op=$2 r=$3 us
  case $side-$op in
    zavi-*) us=$("zavi_$op") || return 1 && tmux_ kill-session -t z ;;
    peer-copy) fresh && us=$(peer_pane "cp -a SRC/F*.TXT DST/" "$r") ;;
    peer-move) fresh && us=$(peer_pane "mv SRC/F*.TXT DST/" "$r") ;;
    peer-delete) fresh && us=$(peer_pane "rm -f SRC/F*.TXT" "$r") ;;
  esac
  [[ -n ${us:-} ]] || return 1
  case $op in
    copy) left "$n" "$n" ;;
    move) left 0 "$n" ;;
    delete) left 0 0 ;;
  esac && echo "$us"
}

dst=$(tr / '\\' <<<"C:$work/DST")
echo "marked copy, move and delete of $n host files with descriptions, $runs runs each"
heading
shell_pane "$work"
for op in copy move delete; do
  run zavi "$op" 0 >/dev/null && run peer "$op" 0 >/dev/null || exit 1  # not counted
  z=() p=()
  for ((r = 1; r <= runs; r++)); do
    z+=("$(run zavi "$op" "$r")") && p+=("$(run peer "$op" "$r")") || exit 1
    [[ -n ${z[-1]} && -n ${p[-1]} ]] || exit 1
  done
  row "$op of $n files" "${z[@]}" -- "${p[@]}"
done
