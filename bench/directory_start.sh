#!/usr/bin/env bash
# ZAVI started in a host directory as the user feels it: `zavi DIR` typed into a shell on
# an 80x25 tmux pane, timed from its Enter to the last row of the first panel on the pane
# (the directory's files listed, sorted and described from its DESCRIPT.ION). Its peers, in
# the same run and in turn with it: `ls -la DIR` typed into the same shell, timed from its
# Enter to the line it prints after, and `ls -la DIR` into /dev/null run alone (the same
# reading of the directory without a terminal). One file in ten has a long name (an alias
# in DOS); the others have a description each. The series is FILES, then DOUBLING,
# 2 DOUBLING and 4 DOUBLING files. Prints the median and the minimum of RUNS runs of each,
# the ratios of the medians (to ls on the pane, to ls alone), and from one more run of each
# on the pane under /usr/bin/time its user and system seconds and its maximum resident
# size per entry.
# Usage: bench/directory_start.sh BINDIR [RUNS] [FILES] [DOUBLING]
set -u
bin=$(cd "${1:?usage: directory_start.sh BINDIR [RUNS] [FILES] [DOUBLING]}" && pwd)
runs=${2:-7}
first=${3:-20000}
doubling=${4:-50000}
source "$(dirname "$0")/../tests/e2e/config.bash"
export LC_ALL=C.UTF-8
TMUX_TMPDIR=$(mktemp -d)
export TMUX_TMPDIR
unset TMUX
work=$(mktemp -d)
tmux_() { tmux -L "dorvex-dirs-$$" -f /dev/null "$@"; }
trap 'tmux_ kill-server 2>/dev/null; rm -rf "$work" "$TMUX_TMPDIR"' EXIT
for tool in tmux python3 /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "directory_start: $tool not installed" >&2; exit 1; }
done

now_us() { echo "${EPOCHREALTIME/./}"; }
# until_screen TEXT: polls the pane without a pause; false after 120 s.
until_screen() {
  local limit=$(($(now_us) + 120000000))
  until tmux_ capture-pane -p -t s | grep -qF -- "$1"; do
    (($(now_us) < limit)) || { echo "directory_start: no \"$1\" on the pane" >&2; return 1; }
  done
}
# stats MICROSECONDS...: "median min" in milliseconds.
stats() {
  printf '%s\n' "$@" | sort -n |
    awk '{ t[NR] = $1 } END { printf "%.1f %.1f", t[int((NR + 1) / 2)] / 1000, t[1] / 1000 }'
}
# typed COMMAND: the command typed into the shell without its Enter, the pane cleared.
typed() {
  tmux_ send-keys -t s -l "clear" && tmux_ send-keys -t s Enter && until_screen_empty &&
    tmux_ send-keys -t s -l "$1"
}
until_screen_empty() {
  until [[ -z $(tmux_ capture-pane -p -t s | tr -d ' \n$') ]]; do :; done
}

# prepare N: the directory of N files, its DESCRIPT.ION, and DORVEX.CFG beside it.
prepare() {
  local dir=$work/$1
  mkdir -p "$dir/HOME"
  write_config "$dir/HOME/DORVEX.CFG" ATRIBUTI=0
  python3 - "$dir/files" "$1" <<'MAKE'
import os, sys
d, n = sys.argv[1], int(sys.argv[2])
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
    os.ftruncate(fd, (i * 7919) % 100000)
    os.close(fd)
    os.utime(path, (1600000000 + i * 61, 1600000000 + i * 61))
with open(os.path.join(d, "DESCRIPT.ION"), "w", newline="") as f:
    f.writelines(lines)
MAKE
}

# The last row of the first panel: "..", DESCRIPT.ION and then the files in name order
# (the long names' aliases come after the F names), twenty rows in all.
last_row="Description of file number 17"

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
  local dir=$work/$1 us
  typed "cd '$dir/HOME' && '$bin/zavi' '$dir/files'" && us=$(entered_until "$last_row") &&
    tmux_ capture-pane -p -t s | grep -qF " Izlistano: " &&
    tmux_ send-keys -t s Escape && until_screen "Dobar vam DOS!" && echo "$us"
}

# ls_run N RUN: microseconds from the Enter of `ls -la DIR` to the line after it.
ls_run() {
  typed "ls -la '$work/$1/files'; echo =\$(($2))=" && entered_until "=$2="
}

# ls_alone N: microseconds of ls -la into /dev/null.
ls_alone() {
  local t0 t1
  t0=$(now_us)
  ls -la "$work/$1/files" >/dev/null
  t1=$(now_us)
  echo $((t1 - t0))
}

# resources N: "user-seconds system-seconds max-RSS-kB" of zavi and then of ls, each run
# once on the pane under /usr/bin/time.
resources() {
  local dir=$work/$1
  typed "cd '$dir/HOME' && /usr/bin/time -f '%U %S %M' -o '$work/zavi.time' '$bin/zavi' '$dir/files'" &&
    tmux_ send-keys -t s Enter && until_screen "$last_row" &&
    tmux_ send-keys -t s Escape && until_screen "Dobar vam DOS!" || return 1
  typed "/usr/bin/time -f '%U %S %M' -o '$work/ls.time' ls -la '$dir/files'; echo =\$((0))=" &&
    tmux_ send-keys -t s Enter && until_screen "=0=" || return 1
  echo "$(cat "$work/zavi.time") $(cat "$work/ls.time")"
}

tmux_ new-session -d -s s -x 80 -y 25 "exec env PS1='$ ' TERM=xterm-256color bash --norc --noprofile"
echo "ZAVI's first panel of a host directory with DESCRIPT.ION against ls -la, $runs runs each"
printf '%-7s %-18s %-18s %-18s %-11s %-12s %-12s %s\n' files "zavi med/min ms" \
  "ls -la med/min" "ls alone med/min" "ratio" "zavi usr/sys" "ls usr/sys" "max RSS B/entry"
for n in "$first" "$doubling" $((doubling * 2)) $((doubling * 4)); do
  prepare "$n" || exit 1
  zavi_run "$n" >/dev/null && ls_run "$n" 0 >/dev/null || exit 1  # not counted
  z=() l=() a=()
  for ((r = 1; r <= runs; r++)); do
    z+=("$(zavi_run "$n")") && l+=("$(ls_run "$n" "$r")") && a+=("$(ls_alone "$n")") || exit 1
  done
  read -r zm zn <<<"$(stats "${z[@]}")"
  read -r lm ln <<<"$(stats "${l[@]}")"
  read -r am an <<<"$(stats "${a[@]}")"
  read -r zu zs zr lu ls lr <<<"$(resources "$n")" || exit 1
  awk -v n="$n" -v zm="$zm" -v zn="$zn" -v lm="$lm" -v ln="$ln" -v am="$am" -v an="$an" \
    -v zu="$zu" -v zs="$zs" -v zr="$zr" -v lu="$lu" -v ls="$ls" -v lr="$lr" 'BEGIN {
    printf "%-7d %7.1f %7.1f   %7.1f %7.1f   %7.1f %7.1f   %.2f, %.2f  %5.2f %5.2f  %5.2f %5.2f  %.0f, %.0f\n",
      n, zm, zn, lm, ln, am, an, zm / lm, zm / am, zu, zs, lu, ls, zr * 1024 / n, lr * 1024 / n }'
  rm -rf "${work:?}/$n"
done
