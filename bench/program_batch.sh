#!/usr/bin/env bash
# Ctrl+F9 in ZAVI as the user feels it: FILES marked files (Gray+) of a FAT image (MEDIUM
# image) or of a host directory (MEDIUM dir, a hard disk's) entered without the form
# (ZAVI 1) into a catalogue of 30,000 programs, timed from the D that answers the question
# to the panel read again (" Oznaceno : 0 bajta"), on an 80x25 tmux pane. Its peer, in the
# same run and in turn with it: `cp` of the same files typed into a shell on a pane of the
# same size, timed from its Enter to the line it prints after, and the same `cp` run alone. Each count is run RUNS times from the same catalogue; the series
# doubles the count twice (FILES, 2 FILES, 4 FILES). Prints the median and the minimum of
# each and the ratio of the medians.
# Usage: bench/program_batch.sh BINDIR [RUNS] [FILES] [MEDIUM]
#        (BINDIR holds zavi and catalogue_writer)
set -u
bin=$(cd "${1:?usage: program_batch.sh BINDIR [RUNS] [FILES] [image|dir]}" && pwd)
runs=${2:-7}
files=${3:-500}
medium=${4:-image}
source "$(dirname "$0")/../tests/e2e/config.bash"
source "$(dirname "$0")/timing.bash"
export LC_ALL=C.UTF-8 MTOOLS_SKIP_CHECK=1
TMUX_TMPDIR=$(mktemp -d)
export TMUX_TMPDIR
unset TMUX
work=$(mktemp -d)
tmux_() { tmux -L dorvex-batch -f /dev/null "$@"; }
trap 'tmux_ kill-server 2>/dev/null; rm -rf "$work" "$TMUX_TMPDIR"' EXIT
for tool in mkfs.fat mcopy tmux; do
  command -v "$tool" >/dev/null || { echo "program_batch: $tool not installed" >&2; exit 1; }
done

# One server for the whole run, kept when a count's last session ends (a session started
# as the server exits finds none).
tmux_ start-server \; set-option -s exit-empty off

# until_screen SESSION TEXT: polls the pane without a pause; false after 60 s or when the
# pane is gone.
until_screen() {
  local limit=$(($(now_us) + 60000000)) screen
  while screen=$(tmux_ capture-pane -p -t "$1"); do
    [[ $screen == *"$2"* ]] && return 0
    (($(now_us) < limit)) || break
  done
  echo "program_batch: no \"$2\" on $1" >&2
  return 1
}

# prepare N: the image of N files of 2,000 bytes, the catalogue of 30,000 programs on 300
# disks, the image's disk entered once through ZAVI's form, and the catalogue kept aside.
prepare() {
  local n=$1 dir=$work/$1 i name
  mkdir -p "$dir/HOME" "$dir/KAT" "$dir/files"
  write_config "$dir/HOME/DORVEX.CFG" 'PATH_KATALOGA=K:\' LABEL=1 LABELA=5 ZAVI=1 IME=1
  for ((i = 0; i < n; i++)); do
    printf -v name 'P%07d.ZIP' "$i"
    head -c 2000 /dev/zero >"$dir/files/$name"
  done
  if [[ $medium == dir ]]; then
    cp -a "$dir/files" "$dir/a"
  else
    mkfs.fat -C -F 16 -r 2048 -n PROGS -i 1A2B3C4D "$dir/a" 16384 >/dev/null
    mcopy -i "$dir/a" "$dir/files/"* ::
  fi
  local drives="A=$dir/a;K=$dir/KAT"
  awk 'BEGIN {
    for (d = 1; d <= 300; d++) printf "disk\t%d\tDISK %d\t1457664\t%d\t2\t%d\n", d, d, d * 1000, d
    for (p = 1; p <= 30000; p++)
      printf "program\t%d\tProgram broj %d\tS%d\tARJ\t%d\t1\t\t0\t0\t%d\t0\n", p, p, p, 1 + p % 300, 1000 + p
    print "category\t0\t0\t30000\t0\tSVI"
  }' | (cd "$dir/HOME" && DORVEX_DRIVES=$drives "$bin/catalogue_writer" write) || return 1
  start_zavi "$n" && tmux_ send-keys -t z M-d && until_screen z " Upis diska u katalog..." &&
    tmux_ send-keys -t z End Enter && until_screen z " Izlistano: $(grouped $((n * 2000))) bajta u $(grouped $((n + 1))) " ||
    return 1
  tmux_ kill-session -t z
  cp -a "$dir/KAT" "$dir/KAT.kept"
}
# grouped NUMBER: with commas between the groups of three digits, as ZAVI shows it.
grouped() {
  local s=$1 out=""
  while ((${#s} > 3)); do
    out=",${s: -3}$out"
    s=${s:0:${#s}-3}
  done
  echo "$s$out"
}

# start_zavi N: ZAVI on the image's root, its files listed.
start_zavi() {
  local dir=$work/$1
  tmux_ kill-session -t z 2>/dev/null
  tmux_ new-session -d -s z -x 80 -y 25 \
    "cd '$dir/HOME' && exec env TERM=xterm-256color DORVEX_DRIVES='A=$dir/a;K=$dir/KAT' '$bin/zavi'"
  until_screen z " (F1-Help)  (ESC-Izlaz)" && tmux_ send-keys -t z M-1 &&
    until_screen z "  P0000000 ZIP "
}

# zavi_run N: microseconds from the D to the panel read again.
zavi_run() {
  local n=$1 dir=$work/$1 t0 t1
  rm -rf "$dir/KAT" && cp -a "$dir/KAT.kept" "$dir/KAT"
  start_zavi "$n" || return 1
  tmux_ send-keys -t z KP+ && until_screen z " Oznaceno : $(grouped $((n * 2000))) bajta" &&
    tmux_ send-keys -t z C-F9 && until_screen z "Da li zelis upisati u katalog oznacene datoteke?" ||
    return 1
  t0=$(now_us)
  tmux_ send-keys -t z d
  until_screen z " Oznaceno : 0 bajta" || return 1
  t1=$(now_us)
  tmux_ kill-session -t z
  local stored=$(($(stat -c %s "$dir/KAT/POPIS.CSP") / 108 - 30000))
  ((stored == n)) || { echo "program_batch: $stored programs stored, not $n" >&2; return 1; }
  echo $((t1 - t0))
}

# cp_pane_run N RUN: microseconds from the Enter of the typed cp to the line after it.
cp_pane_run() {
  local dir=$work/$1 t0 t1
  rm -rf "$dir/copy" && mkdir "$dir/copy"
  tmux_ send-keys -t c -l "cp files/* copy/; echo =\$(($2))="
  t0=$(now_us)
  tmux_ send-keys -t c Enter
  until_screen c "=$2=" || return 1
  t1=$(now_us)
  tmux_ send-keys -t c -l "clear" && tmux_ send-keys -t c Enter
  [[ -f $dir/copy/P0000000.ZIP ]] || return 1
  echo $((t1 - t0))
}

# cp_run N: microseconds of cp alone.
cp_run() {
  local dir=$work/$1 t0 t1
  rm -rf "$dir/copy" && mkdir "$dir/copy"
  t0=$(now_us)
  cp "$dir/files/"* "$dir/copy/"
  t1=$(now_us)
  echo $((t1 - t0))
}

[[ $medium == dir ]] && from="a host directory" || from="a FAT image"
echo "Ctrl+F9 of files from $from, $runs runs each"
printf '%-6s %-22s %-22s %-22s %s\n' files "zavi Ctrl+F9 med/min" "cp on a pane med/min" \
  "cp alone med/min" "ratio (pane, alone)"
for n in "$files" $((files * 2)) $((files * 4)); do
  prepare "$n" || exit 1
  tmux_ kill-session -t c 2>/dev/null
  tmux_ new-session -d -s c -x 80 -y 25 "cd '$work/$n' && exec env PS1='$ ' bash --norc --noprofile"
  zavi_run "$n" >/dev/null && cp_pane_run "$n" 0 >/dev/null || exit 1  # not counted
  z=() c=() a=()
  for ((r = 1; r <= runs; r++)); do
    z+=("$(zavi_run "$n")") && c+=("$(cp_pane_run "$n" "$r")") && a+=("$(cp_run "$n")") || exit 1
  done
  read -r zm zn <<<"$(median_min "${z[@]}")"
  read -r cm cn <<<"$(median_min "${c[@]}")"
  read -r am an <<<"$(median_min "${a[@]}")"
  awk -v n="$n" -v zm="$zm" -v zn="$zn" -v cm="$cm" -v cn="$cn" -v am="$am" -v an="$an" 'BEGIN {
    printf "%-6d %8.1f %8.1f ms    %8.1f %8.1f ms    %8.1f %8.1f ms    %.2f, %.2f\n",
      n, zm, zn, cm, cn, am, an, zm / cm, zm / am }'
done
