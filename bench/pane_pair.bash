# Shared by the benches that time ZAVI on an 80x25 tmux pane against a peer typed into a
# shell on a pane of the same size (sourced, not run): a private tmux server, a work
# directory removed at the exit, the screen polled without a pause, and the figures.
export LC_ALL=C.UTF-8 MTOOLS_SKIP_CHECK=1
TMUX_TMPDIR=$(mktemp -d)
export TMUX_TMPDIR
unset TMUX
# The work directory (an 8.3 name, so that its DOS path needs no alias) is made below
# DORVEX_BENCH_DIR (/tmp unless set): /dev/shm keeps the figures off a disk other programs
# keep busy.
work=$(mktemp -d "${DORVEX_BENCH_DIR:-/tmp}/dvXXXXXX")
tmux_() { tmux -L "dorvex-pair-$$" -f /dev/null "$@"; }
trap 'tmux_ kill-server 2>/dev/null; rm -rf "$work" "$TMUX_TMPDIR"' EXIT
tmux_ new-session -d -s keep -x 80 -y 25 "sleep 1d"  # the server stays between the panes

source "$(dirname "${BASH_SOURCE[0]}")/timing.bash"
# until_screen SESSION TEXT: false when the pane is gone or after 120 s without TEXT.
until_screen() {
  local limit=$(($(now_us) + 120000000)) screen
  while screen=$(tmux_ capture-pane -p -t "$1" 2>/dev/null); do
    [[ $screen == *"$2"* ]] && return 0
    (($(now_us) < limit)) || break
  done
  echo "no \"$2\" on $1" >&2
  return 1
}
# grouped NUMBER: with commas between the groups of three digits, as ZAVI shows it.
grouped() { sed ':a;s/\B[0-9]\{3\}\>/,&/;ta' <<<"$1"; }

# make_files DIR N: N files of 500 bytes in DIR and a DESCRIPT.ION naming each.
make_files() {
  mkdir -p "$1" && (cd "$1" && awk -v n="$2" 'BEGIN {
    body = sprintf("%500s", "")
    for (i = 0; i < n; i++) {
      name = sprintf("F%07d.TXT", i)
      printf "%s", body >name
      close(name)
      printf "%s Opis datoteke broj %d\r\n", name, i >"DESCRIPT.ION"
    }
  }')
}

# zavi_pane DIR FIRST-PARAM [ENV...]: ZAVI in session z, started in DIR (its DORVEX.CFG),
# its browser on FIRST-PARAM, the panel drawn.
zavi_pane() {
  local dir=$1 param=$2
  shift 2
  tmux_ kill-session -t z 2>/dev/null
  tmux_ new-session -d -s z -x 80 -y 25 \
    "cd '$dir' && exec env TERM=xterm-256color $* '$zavi' '$param'"
  until_screen z " (F1-Help)  (ESC-Izlaz)"
}
# timed_keys DONE KEY...: microseconds from the keys sent to pane z to DONE on it.
timed_keys() {
  local done=$1 t0
  shift
  t0=$(now_us)
  tmux_ send-keys -t z "$@"
  until_screen z "$done" || return 1
  echo $(($(now_us) - t0))
}

# shell_pane DIR: a shell in session c, in DIR, for the peer.
shell_pane() {
  tmux_ kill-session -t c 2>/dev/null
  tmux_ new-session -d -s c -x 80 -y 25 "cd '$1' && exec env PS1='$ ' bash --norc --noprofile"
}
# peer_pane COMMAND RUN: microseconds from the Enter of COMMAND typed into pane c to the
# line the shell prints after it.
peer_pane() {
  local t0 t1
  tmux_ send-keys -t c -l "$1; echo =\$(($2))="
  t0=$(now_us)
  tmux_ send-keys -t c Enter
  until_screen c "=$2=" || return 1
  t1=$(now_us)
  tmux_ send-keys -t c -l clear && tmux_ send-keys -t c Enter
  echo $((t1 - t0))
}

# row LABEL ZAVI-US... -- PEER-US...: the medians, minimums and the ratio of the medians.
row() {
  local label=$1 zm zn pm pn
  shift
  local -a z=() p=()
  while [[ $1 != -- ]]; do z+=("$1") && shift; done
  shift
  read -r zm zn <<<"$(median_min "${z[@]}")"
  read -r pm pn <<<"$(median_min "$@")"
  awk -v l="$label" -v zm="$zm" -v zn="$zn" -v pm="$pm" -v pn="$pn" \
    'BEGIN { printf "%-40s %9.1f (%9.1f) %9.1f (%9.1f) %6.2fx\n", l, zm, zn, pm, pn, zm / pm }'
}
heading() {
  printf '%-40s %-21s %-21s %s\n' "work" "zavi ms med (min)" "peer ms med (min)" "ratio"
}
