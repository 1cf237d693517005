#!/usr/bin/env bash
# ZAVI started in a host directory, or on an ISO image's root, as the user feels it:
# `zavi DIR` (or `zavi D:\` with the image as drive D) typed into a shell on an 80x25 tmux
# pane, timed from its Enter to the last row of the first panel on the pane (the files
# listed, sorted and described from the DESCRIPT.ION beside them). Its peers, in the same
# run and in turn with it: `ls -la DIR` (`isoinfo -l -R -i IMAGE`) typed into the same
# shell, timed from its Enter to the line it prints after, and the same command into
# /dev/null run alone (the same reading without a terminal). One file in ten has a long
# name (an alias in DOS); the others have a description each; the image is made with
# xorriso -R from such a directory. Prints for each count of files the median and the
# minimum of RUNS runs of each, the ratios of the medians (to the peer on the pane, to
# the peer alone), and from one more run of each on the pane under /usr/bin/time its user
# and system seconds and its maximum resident size per entry.
# Usage: bench/directory_start.sh BINDIR [RUNS] [dir|iso] [FILES...]
#        (FILES: 20000 50000 100000 200000 for a directory, 20000 40000 80000 for an image)
set -u
bin=$(cd "${1:?usage: directory_start.sh BINDIR [RUNS] [dir|iso] [FILES...]}" && pwd)
runs=${2:-7}
medium=${3:-dir}
shift $(($# < 3 ? $# : 3))
if (($# > 0)); then
  series=("$@")
elif [[ $medium == iso ]]; then
  series=(20000 40000 80000)
else
  series=(20000 50000 100000 200000)
fi
source "$(dirname "$0")/../tests/e2e/config.bash"
export LC_ALL=C.UTF-8
TMUX_TMPDIR=$(mktemp -d)
export TMUX_TMPDIR
unset TMUX
work=$(mktemp -d -p "${BENCH_DIR:-/tmp}")
tmux_() { tmux -L "dorvex-dirs-$$" -f /dev/null "$@"; }
trap 'tmux_ kill-server 2>/dev/null; rm -rf "$work" "$TMUX_TMPDIR"' EXIT
[[ $medium == iso ]] && peer=isoinfo tools="xorriso isoinfo" || peer="ls -la" tools=ls
for tool in tmux python3 /usr/bin/time $tools; do
  command -v "$tool" >/dev/null || { echo "directory_start: $tool not installed" >&2; exit 1; }
done

source "$(dirname "$0")/timing.bash"
# until_screen TEXT: polls the pane without a pause; false after 120 s.
until_screen() {
  local limit=$(($(now_us) + 120000000))
  until tmux_ capture-pane -p -t s | grep -qF -- "$1"; do
    (($(now_us) < limit)) || { echo "directory_start: no \"$1\" on the pane" >&2; return 1; }
  done
}
# typed COMMAND: the command typed into the shell without its Enter, the pane cleared.
typed() {
  tmux_ send-keys -t s -l "clear" && tmux_ send-keys -t s Enter && until_screen_empty &&
    tmux_ send-keys -t s -l "$1"
}
until_screen_empty() {
  until [[ -z $(tmux_ capture-pane -p -t s | tr -d ' \n$') ]]; do :; done
}

# prepare N: the directory of N files and its DESCRIPT.ION (made into the image and
# removed, for an image), and DORVEX.CFG in a directory of its own.
prepare() {
  local dir=$work/$1
  mkdir -p "$dir/HOME"
  write_config "$dir/HOME/DORVEX.CFG" ATRIBUTI=0
  # An image's files are short: each takes a sector of it at least.
  python3 - "$dir/files" "$1" "$([[ $medium == iso ]] && echo 2000 || echo 100000)" <<'MAKE' || return 1
import os, sys
d, n, most = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
os.makedirs(d)
lines = []
for i in range(n):
    if i % 10 == 9:
        name = "Long file name %07d.text" % i
    else:
        name = "f%07d.%s" % (i, ("dat", "txt", "exe", "zip")[i % 4])
        lines.append("%s Description of file number %d\r\n" % (name.upper(), i))
    path = os.path.join(d, name)
    fd = os.open(path, os.O_CREAT | os.O_WRONLY, 0o644)
    os.ftruncate(fd, (i * 7919) % most)
    os.close(fd)
    os.utime(path, (1600000000 + i * 61, 1600000000 + i * 61))
with open(os.path.join(d, "DESCRIPT.ION"), "w", newline="") as f:
    f.writelines(lines)
MAKE
  [[ $medium == iso ]] || return 0
  xorriso -as mkisofs -R -quiet -o "$dir/cd.iso" "$dir/files" 2>/dev/null && rm -rf "$dir/files"
}

# The last row of the first panel: "..", DESCRIPT.ION and then the files in name order
# (the long names' aliases come after the F names), twenty rows in all; an image's root
# has no "..".
[[ $medium == iso ]] && last_row="Description of file number 18" ||
  last_row="Description of file number 17"
# zavi_command N, peer_command N: what the user types.
zavi_command() {
  local dir=$work/$1
  if [[ $medium == iso ]]; then
    echo "cd '$dir/HOME' && DORVEX_DRIVES='D=$dir/cd.iso' '$bin/zavi' 'D:\\'"
  else
    echo "cd '$dir/HOME' && '$bin/zavi' '$dir/files'"
  fi
}
peer_command() {
  [[ $medium == iso ]] && echo "isoinfo -l -R -i '$work/$1/cd.iso'" || echo "ls -la '$work/$1/files'"
}

# entered_until TEXT: microseconds from the Enter of the typed command to TEXT on the pane.
entered_until() {
  local t0 t1
  t0=$(now_us)
  tmux_ send-keys -t s Enter
  until_screen "$1" || return 1
  t1=$(now_us)
  echo $((t1 - t0))
}

# zavi_run N: microseconds from the Enter of `zavi DIR` to the last row of its panel.
zavi_run() {
  local us
  typed "$(zavi_command "$1")" && us=$(entered_until "$last_row") &&
    tmux_ capture-pane -p -t s | grep -qF " Izlistano: " &&
    tmux_ send-keys -t s Escape && until_screen "Dobar vam DOS!" && echo "$us"
}

# peer_run N RUN: microseconds from the Enter of the peer's command to the line after it.
peer_run() {
  typed "$(peer_command "$1"); echo =\$(($2))=" && entered_until "=$2="
}

# peer_alone N: microseconds of the peer's command into /dev/null.
peer_alone() {
  local t0 t1
  t0=$(now_us)
  eval "$(peer_command "$1")" >/dev/null
  t1=$(now_us)
  echo $((t1 - t0))
}

# resources N: "user-seconds system-seconds max-RSS-kB" of zavi and then of the peer, each
# run once on the pane under /usr/bin/time.
resources() {
  local timed="/usr/bin/time -f '%U %S %M' -o"
  typed "$(zavi_command "$1" | sed "s|'$bin/zavi'|$timed '$work/zavi.time' &|")" &&
    tmux_ send-keys -t s Enter && until_screen "$last_row" &&
    tmux_ send-keys -t s Escape && until_screen "Dobar vam DOS!" || return 1
  typed "$timed '$work/peer.time' $(peer_command "$1"); echo =\$((0))=" &&
    tmux_ send-keys -t s Enter && until_screen "=0=" || return 1
  echo "$(cat "$work/zavi.time") $(cat "$work/peer.time")"
}

tmux_ new-session -d -s s -x 80 -y 25 "exec env PS1='$ ' TERM=xterm-256color bash --norc --noprofile"
[[ $medium == iso ]] && what="an ISO image's root" || what="a host directory"
echo "ZAVI's first panel of $what with DESCRIPT.ION against $peer, $runs runs each"
printf '%-7s %-18s %-18s %-18s %-11s %-12s %-12s %s\n' files "zavi med/min ms" \
  "$peer med/min" "$peer alone med/min" "ratio" "zavi usr/sys" "$peer usr/sys" "max RSS B/entry"
for n in "${series[@]}"; do
  prepare "$n" || exit 1
  zavi_run "$n" >/dev/null && peer_run "$n" 0 >/dev/null || exit 1  # not counted
  z=() p=() a=()
  for ((r = 1; r <= runs; r++)); do
    z+=("$(zavi_run "$n")") && p+=("$(peer_run "$n" "$r")") && a+=("$(peer_alone "$n")") || exit 1
  done
  read -r zm zn <<<"$(median_min "${z[@]}")"
  read -r pm pn <<<"$(median_min "${p[@]}")"
  read -r am an <<<"$(median_min "${a[@]}")"
  read -r zu zs zr pu ps pr <<<"$(resources "$n")" || exit 1
  awk -v n="$n" -v zm="$zm" -v zn="$zn" -v pm="$pm" -v pn="$pn" -v am="$am" -v an="$an" \
    -v zu="$zu" -v zs="$zs" -v zr="$zr" -v pu="$pu" -v ps="$ps" -v pr="$pr" 'BEGIN {
    printf "%-7d %7.1f %7.1f   %7.1f %7.1f   %7.1f %7.1f   %.2f, %.2f  %5.2f %5.2f  %5.2f %5.2f  %.0f, %.0f\n",
      n, zm, zn, pm, pn, am, an, zm / pm, zm / am, zu, zs, pu, ps, zr * 1024 / n, pr * 1024 / n }'
  rm -rf "${work:?}/$n"
done
