#!/usr/bin/env bash
# F10 in ZAVI as the user feels it: N marked files of 500 bytes of a host directory, with
# their DESCRIPT.ION, copied with their descriptions into A:\COPY of a FAT32 image, timed
# on an 80x25 tmux pane from the Enter of the dialog to the panel drawn after it. Its
# peer, in the same run and in turn with it: `mcopy -m` of the same files (DESCRIPT.ION
# among them) into the same directory of a fresh copy of the same image, typed into a
# shell on a pane of the same size, from its Enter to the line it prints after. Both
# copies are checked whole with mdir and fsck.fat. The series doubles N twice.
# Usage: bench/fat_copy.sh ZAVI-BINARY [RUNS] [N]
set -u
zavi=$(realpath "${1:?usage: fat_copy.sh ZAVI-BINARY [RUNS] [N]}")
runs=${2:-7}
first=${3:-2000}
here=$(dirname "$0")
source "$here/pane_pair.bash"
source "$here/../tests/e2e/config.bash"
for tool in tmux mkfs.fat mcopy mmd mdir fsck.fat; do
  command -v $tool >/dev/null || { echo "fat_copy: $tool is missing" >&2; exit 1; }
done
mkdir "$work/home"
write_config "$work/home/DORVEX.CFG" KOPIRANJE_OPISA=1
mkfs.fat -C -F 32 -n COPIES "$work/empty.img" 262144 >/dev/null
mmd -i "$work/empty.img" ::COPY

fresh_image() { cp --sparse=always "$work/empty.img" "$work/a.img"; }
# check_copy N: every file and the descriptions arrived, and the image is sound.
check_copy() {
  local listed
  listed=$(mdir -a -b -i "$work/a.img" ::COPY | wc -l)
  ((listed == $1 + 1)) || { echo "fat_copy: $listed of $(($1 + 1)) entries" >&2; return 1; }
  fsck.fat -n "$work/a.img" >/dev/null || { echo "fat_copy: fsck.fat finds faults" >&2; return 1; }
}

# zavi_run N: all but DESCRIPT.ION marked (Gray+, Ins on it), F10 to A:\COPY.
zavi_run() {
  local n=$1 us
  fresh_image
  zavi_pane "$work/home" "$work/src$n" "DORVEX_DRIVES='A=$work/a.img'" &&
    until_screen z "DESCRIPT ION" && tmux_ send-keys -t z KP+ &&
    until_screen z " u $(grouped $((n + 1))) datotek" && tmux_ send-keys -t z Down IC &&
    until_screen z " Oznaceno : $(grouped $((n * 500))) bajta u $(grouped "$n") datotek" &&
    tmux_ send-keys -t z F10 && until_screen z "CILJNI DIREKTORIJ:" &&
    tmux_ send-keys -t z Up && tmux_ send-keys -t z -l 'A:\COPY' && until_screen z 'A:\COPY' &&
    us=$(timed_keys " Oznaceno : 0 bajta u 0 datotek" Enter) || return 1
  tmux_ kill-session -t z
  check_copy "$n" && echo "$us"
}
peer_run() {
  local us
  fresh_image
  us=$(peer_pane "mcopy -m -i '$work/a.img' '$work/src$1'/* ::COPY/" "$2") && check_copy "$1" &&
    echo "$us"
}

echo "F10 of N files with descriptions onto a FAT32 image against mcopy -m, $runs runs each"
heading
for n in "$first" $((first * 2)) $((first * 4)); do
  make_files "$work/src$n" "$n"
  shell_pane "$work"
  zavi_run "$n" >/dev/null && peer_run "$n" 0 >/dev/null || exit 1  # not counted
  z=() p=()
  for ((r = 1; r <= runs; r++)); do
    z+=("$(zavi_run "$n")") && p+=("$(peer_run "$n" "$r")") || exit 1
    [[ -n ${z[-1]} && -n ${p[-1]} ]] || exit 1
  done
  row "copy of $n files" "${z[@]}" -- "${p[@]}"
done
