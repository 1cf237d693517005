#!/usr/bin/env bash
# The panel of a FAT32 image's root of N files (20,000 unless given) as the user feels it:
# ZAVI with A: on the image typed into a shell on an 80x25 tmux pane, timed from the Enter
# to the panel that counts them all. Its peer, in the same run and in turn with it:
# `mdir -/ -a` of the image typed into the same shell, from its Enter to the line the
# shell prints after it; and the same mdir alone, its output thrown away, which no user
# sees but which tells what the terminal costs it.
# Usage: bench/fat_listing.sh ZAVI-BINARY [RUNS] [N]
set -u
zavi=$(realpath "${1:?usage: fat_listing.sh ZAVI-BINARY [RUNS] [N]}")
runs=${2:-7}
n=${3:-20000}
here=$(dirname "$0")
source "$here/pane_pair.bash"
source "$here/../tests/e2e/config.bash"
for tool in tmux mkfs.fat mcopy mdir; do
  command -v $tool >/dev/null || { echo "fat_listing: $tool is missing" >&2; exit 1; }
done
mkdir "$work/home"
write_config "$work/home/DORVEX.CFG"
make_files "$work/files" "$n"
rm "$work/files/DESCRIPT.ION"
mkfs.fat -C -F 32 -n LISTING "$work/a.img" 262144 >/dev/null
(cd "$work/files" && mcopy -i "$work/a.img" ./* ::) || exit 1

# zavi_run RUN: ZAVI typed into the same shell as its peer, from the Enter to the panel
# that counts the files; Esc then ends it.
zavi_run() {
  local t0 us
  tmux_ send-keys -t c -l "(cd home && TERM=xterm-256color DORVEX_DRIVES=A=../a.img '$zavi' 'A:\\'); echo =z\$(($1))="
  t0=$(now_us)
  tmux_ send-keys -t c Enter
  until_screen c " Izlistano: $(grouped $((n * 500))) bajta u $(grouped "$n") datotek" || return 1
  us=$(($(now_us) - t0))
  tmux_ send-keys -t c Escape && until_screen c "=z$1=" || return 1
  tmux_ send-keys -t c -l clear && tmux_ send-keys -t c Enter
  echo "$us"
}

echo "panel of a FAT32 root of $n files against mdir -/ -a, $runs runs each"
heading
shell_pane "$work"
zavi_run 0 >/dev/null && peer_pane "mdir -/ -a -i a.img ::" 0 >/dev/null || exit 1  # not counted
mdir_alone() {
  local t0=$(now_us)
  mdir -/ -a -i "$work/a.img" :: >/dev/null || return 1
  echo $(($(now_us) - t0))
}
z=() p=() a=()
for ((r = 1; r <= runs; r++)); do
  z+=("$(zavi_run "$r")") && p+=("$(peer_pane "mdir -/ -a -i a.img ::" "$r")") && a+=("$(mdir_alone)") ||
    exit 1
  [[ -n ${z[-1]} && -n ${p[-1]} && -n ${a[-1]} ]] || exit 1
done
row "listing of $n files" "${z[@]}" -- "${p[@]}"
row "  against mdir alone into /dev/null" "${z[@]}" -- "${a[@]}"
