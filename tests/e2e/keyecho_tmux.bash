# Shared by the keyecho*.sh tests (sourced, not a test of its own): a private tmux
# server with one 80x25 pane, polling waits with an overall limit, cleanup on exit.

export LC_ALL=C.UTF-8  # tmux hands UTF-8 through only in a UTF-8 locale
TMUX_TMPDIR=$(mktemp -d)  # the servers' sockets, apart from the user's own tmux
export TMUX_TMPDIR
unset TMUX
socket_base="dorvex-e2e-$$-$RANDOM"
socket=$socket_base
sessions=0
tmux_() { tmux -L "$socket" -f /dev/null "$@"; }
# Debian keeps mkfs.fat and fsck.fat in /usr/sbin, which a normal user's PATH leaves out.
for sbin in /usr/sbin /sbin; do
  [[ :$PATH: == *:$sbin:* ]] || PATH=$PATH:$sbin
done
export PATH
# need_tools TOOL...: without one of them the script is skipped (exit 0) with a line.
need_tools() {
  local tool
  for tool; do
    command -v "$tool" >/dev/null || { echo "$(basename "$0" .sh): $tool not installed, skipped"; exit 0; }
  done
}
cleanup() {
  tmux_ kill-server 2>/dev/null
  rm -rf "$TMUX_TMPDIR"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  echo "--- pane:" >&2
  tmux_ capture-pane -p -S - >&2 2>/dev/null
  exit 1
}

# start_pane COMMAND [WIDTH HEIGHT]: a fresh session (80x25 unless told) running COMMAND,
# then a shell line that shows its exit status and whether the terminal's line editing
# came back.
start_pane() {
  # A new server each time: one still shutting down would refuse the new session.
  tmux_ kill-server 2>/dev/null
  sessions=$((sessions + 1))
  socket="$socket_base-$sessions"
  tmux_ new-session -d -x "${2:-80}" -y "${3:-25}" \
    "$1; echo EXIT=\$?; stty -a | grep -o -- '-\\?icanon\\b'; sleep 600" ||
    fail "tmux did not start"
}

pane_text() { tmux_ capture-pane -p -S - "$@"; }

# wait_until SECONDS TEST...: polls TEST every 10 ms.
wait_until() {
  local limit=$(($1 * 100)) i
  shift
  for ((i = 0; i < limit; i++)); do
    "$@" && return 0
    sleep 0.01
  done
  return 1
}

# Lines the terminal wrapped are joined: a shell message printed after a killed program
# runs on from wherever the cursor stood, so a text may straddle the right edge.
pane_has() { pane_text -J | grep -qF -- "$1"; }
# The visible screen (not the scrollback): row N, a text anywhere on it, waits for them.
row() { tmux_ capture-pane -p | sed -n "$1p"; }
screen_has() { tmux_ capture-pane -p | grep -qF -- "$1"; }
wait_screen() { wait_until "${2:-10}" screen_has "$1" || fail "no \"$1\" on the screen"; }
screen_lacks() { ! screen_has "$1"; }
# wait_gone TEXT [SECONDS]: until the text has left the screen (a window closed).
wait_gone() { wait_until "${2:-10}" screen_lacks "$1" || fail "\"$1\" stays on the screen"; }
# A row that is TEXT and nothing else (a command's output line, not the command line that
# typed it).
screen_has_line() { tmux_ capture-pane -p | grep -qxF -- "$1"; }
# The key prompt after a command: TEXT alone on a row and the prompt on a row below it.
# The terminal's own screen still shows an earlier command's prompt while the next runs.
prompt_after() {
  tmux_ capture-pane -p | awk -v text="$1" '$0 == text { at = NR }
    at && NR > at && /Pretisni bilo koju tipku za povratak u SHELL/ { found = 1 }
    END { exit !found }'
}
wait_prompt_after() { wait_until 10 prompt_after "$1" || fail "no key prompt after \"$1\""; }
# wait_empty DIR [SECONDS]: until DIR holds nothing (a program removes what it left there
# after it drew its screen again, so that a text on the screen does not tell).
dir_empty() { [[ -z $(ls -A "$1") ]]; }
wait_empty() { wait_until "${2:-5}" dir_empty "$1" || fail "left in $1: $(ls -A "$1")"; }
row_starts() { [[ $(row "$1") == "$2"* ]]; }
expect_row() { wait_until 5 row_starts "$1" "$2" || fail "row $1 is \"$(row "$1")\", expected \"$2...\""; }
wait_for() { wait_until 5 pane_has "$1" || fail "no \"$1\" in the pane"; }

alternate_screen_is() { [[ $(tmux_ display -p '#{alternate_on}') == "$1" ]]; }
# The clock at the end of row 1 shows that ZAVI is up on its full screen.
clock_shown() { tmux_ capture-pane -p | head -n 1 | grep -Eq '[ 1-2][0-9]:[0-5][0-9]:[0-5][0-9]$'; }

# The program ended with exit code $1 and the terminal is back in line mode.
expect_exit() {
  wait_for "EXIT=$1"
  wait_until 5 pane_has "icanon" || fail "no stty report"
  pane_has "-icanon" && fail "line editing not restored"
  [[ $(tmux_ display -p '#{alternate_on}') == 0 ]] || fail "still on the alternate screen"
}
