# Shared by the file index's benchmarks (sourced, not run): a private tmux server whose
# session z runs ZAVI, a work directory, cleanup on exit and waits on the pane's text; the
# clock and the statistics of a series come from timing.bash.
export LC_ALL=C.UTF-8
TMUX_TMPDIR=$(mktemp -d)
export TMUX_TMPDIR
unset TMUX
work=$(mktemp -d)
socket="dorvex-index-$$"
tmux_() { tmux -L "$socket" -f /dev/null "$@"; }
trap 'tmux_ kill-server 2>/dev/null; rm -rf "$work" "$TMUX_TMPDIR"' EXIT

source "$(dirname "${BASH_SOURCE[0]}")/timing.bash"
# until_screen TEXT [PAUSE] / while_screen TEXT [PAUSE]: until the pane shows the text, or
# as long as it does, looking every PAUSE seconds (0: without a pause); false after 600 s.
until_screen() {
  local limit=$(($(now_us) + 600000000))
  until tmux_ capture-pane -p -t z | grep -qF -- "$1"; do
    (($(now_us) < limit)) || { echo "$(basename "$0"): no \"$1\"" >&2; return 1; }
    [[ ${2:-0} == 0 ]] || sleep "$2"
  done
}
while_screen() {
  local limit=$(($(now_us) + 600000000))
  while tmux_ capture-pane -p -t z | grep -qF -- "$1"; do
    (($(now_us) < limit)) || { echo "$(basename "$0"): \"$1\" stays" >&2; return 1; }
    [[ ${2:-0} == 0 ]] || sleep "$2"
  done
}
