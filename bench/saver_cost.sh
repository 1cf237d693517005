#!/usr/bin/env bash
# Terminal bytes and processor time per second of ZAVI's starfield: ZAVI runs in a private
# tmux pane (80x25) with SC_SAVER 1, and once the stars show (after a minute at rest) the
# bytes it writes to the terminal (tmux pipe-pane) and its processor time are counted over
# a few seconds. A peer that redraws a full screen ten times a second (top -d 0.1) is
# measured the same way in the same run.
# Usage: bench/saver_cost.sh ZAVI-BINARY [SECONDS]
set -u
source "$(dirname "$0")/zavi_pane.bash"
source "$(dirname "$0")/../tests/e2e/config.bash"

write_config "$work/DORVEX.CFG" ATRIBUTI=0 SC_SAVER=1

stars_shown() { tmux_ capture-pane -p | grep -q '[▀▄█]' && ! tmux_ capture-pane -p | grep -q 'F1-Help'; }
top_shown() { tmux_ capture-pane -p | grep -q 'load average'; }

# measure NAME COMMAND READY WAIT-SECONDS
measure() {
  local name=$1 command=$2 ready=$3 limit=$4 pid="" i
  tmux_ kill-server 2>/dev/null
  socket="dorvex-saver-$$-$name"
  rm -f "$work/pid" "$work/bytes"
  tmux_ new-session -d -x 80 -y 25 "cd '$work' && echo \$\$ >pid && exec $command" || return 1
  for ((i = 0; i < limit * 2; i++)); do
    [[ -s $work/pid ]] && pid=$(cat "$work/pid") && $ready && break
    sleep 0.5
  done
  $ready || { echo "$name: did not come up" >&2; return 1; }
  tmux_ pipe-pane -o "cat >'$work/bytes'"
  local c0 c1
  c0=$(cpu_ticks "$pid")
  sleep "$seconds"
  c1=$(cpu_ticks "$pid")
  tmux_ pipe-pane
  awk -v n="$name" -v b="$(stat -c %s "$work/bytes")" -v c=$((c1 - c0)) -v t="$seconds" \
    -v hz="$(getconf CLK_TCK)" \
    'BEGIN { printf "%-6s %9.0f bytes/s  %5.2f %% CPU\n", n, b / t, 100 * c / hz / t }'
}

measure zavi "env TERM=xterm-256color '$zavi'" stars_shown 80
if command -v top >/dev/null; then
  measure top "env TERM=xterm-256color top -d 0.1" top_shown 10
fi
