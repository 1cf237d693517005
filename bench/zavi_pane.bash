# Shared by the benchmarks that measure ZAVI in a terminal (sourced, not run): ZAVI-BINARY
# and SECONDS from the command line, a private tmux server, a work directory, cleanup on
# exit, and the processor time of a process.
zavi=$(realpath "${1:?usage: $(basename "$0") ZAVI-BINARY [SECONDS]}")
seconds=${2:-5}
export LC_ALL=C.UTF-8
TMUX_TMPDIR=$(mktemp -d)
export TMUX_TMPDIR
unset TMUX
work=$(mktemp -d)
socket="dorvex-bench-$$"
tmux_() { tmux -L "$socket" -f /dev/null "$@"; }
trap 'tmux_ kill-server 2>/dev/null; rm -rf "$work" "$TMUX_TMPDIR"' EXIT

# cpu_ticks PID: user plus system time in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
