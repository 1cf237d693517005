#!/usr/bin/env bash
# Wakeups per second of ZAVI idle at its panel and in its help: ZAVI runs in a private tmux
# pane (80x25), and once its screen shows, the context switches of its process
# (/proc/PID/status) and its processor time are counted over a few seconds. A peer that waits in the terminal
# for a key (less on a short file) is measured the same way in the same run.
# Usage: bench/idle_wakeups.sh ZAVI-BINARY [SECONDS]
set -u
source "$(dirname "$0")/zavi_pane.bash"
source "$(dirname "$0")/../tests/e2e/config.bash"
runs=0

write_config "$work/DORVEX.CFG" ATRIBUTI=0
printf 'a short file\n' >"$work/peer.txt"

# switches PID: voluntary plus involuntary context switches so far.
switches() {
  awk '/^(non)?voluntary_ctxt_switches/ { n += $2 } END { print n }' "/proc/$1/status"
}

# measure NAME COMMAND READY [KEY THEN]: runs COMMAND in a fresh pane, waits until READY
# succeeds (and after KEY until THEN does), then counts for $seconds seconds.
measure() {
  local name=$1 command=$2 ready=$3 key=${4:-} then=${5:-true} pid="" i
  # A server of its own each time: one still shutting down would refuse the session.
  tmux_ kill-server 2>/dev/null
  runs=$((runs + 1))
  socket="dorvex-idle-$$-$runs"
  tmux_ new-session -d -x 80 -y 25 "cd '$work' && echo \$\$ >pid && exec $command" || {
    echo "$name: tmux did not start" >&2
    return 1
  }
  for ((i = 0; i < 500; i++)); do
    [[ -s $work/pid ]] && pid=$(cat "$work/pid") && $ready && break
    sleep 0.02
  done
  [[ -n $pid ]] && $ready || {
    echo "$name: did not come up" >&2
    tmux_ capture-pane -p >&2
    return 1
  }
  if [[ -n $key ]]; then
    tmux_ send-keys "$key"
    for ((i = 0; i < 500; i++)); do
      $then && break
      sleep 0.02
    done
    $then || {
      echo "$name: no screen after $key" >&2
      return 1
    }
  fi
  sleep 1  # past the start-up
  local s0 c0 s1 c1
  s0=$(switches "$pid")
  c0=$(cpu_ticks "$pid")
  sleep "$seconds"
  s1=$(switches "$pid")
  c1=$(cpu_ticks "$pid")
  awk -v n="$name" -v s=$((s1 - s0)) -v c=$((c1 - c0)) -v t="$seconds" -v hz="$(getconf CLK_TCK)" \
    'BEGIN { printf "%-6s %7.1f wakeups/s  %5.2f %% CPU\n", n, s / t, 100 * c / hz / t }'
  rm -f "$work/pid"
}

clock_shown() { tmux_ capture-pane -p | head -n 1 | grep -Eq '[ 1-2][0-9]:[0-5][0-9]:[0-5][0-9]$'; }
peer_shown() { tmux_ capture-pane -p | grep -q 'a short file'; }
help_shown() { tmux_ capture-pane -p | grep -q 'HELP Sustav'; }

measure zavi "env TERM=xterm-256color '$zavi'" clock_shown
# A modal screen (help, on F1) has no clock: it sleeps until a key.
measure help "env TERM=xterm-256color '$zavi'" clock_shown F1 help_shown
if command -v less >/dev/null; then
  measure less "env TERM=xterm-256color less peer.txt" peer_shown
fi
