#!/usr/bin/env bash
# ZAVI started with a Linux path of a directory whose name DOS could not hold: the panel
# opens in that directory.
set -u
bin=$(cd "${1:?usage: zavi_start_dir.sh <bindir>}" && pwd)
source "$(dirname "$0")/keyecho_tmux.bash"
work=$(mktemp -d)
trap 'cleanup; rm -rf "$work"' EXIT

printf 'C:\\KAT\r\n\r\nPOPIS\r\n\r\n\r\n\r\n\r\n\r\n\r\n1\r\n3\r\n3\r\n1\r\n2\r\n1\r\n1\r\n0\r\n0\r\n' \
  >"$work/DORVEX.CFG"
mkdir "$work/my documents"
echo x >"$work/my documents/inside.txt"

start_pane "cd '$work' && env TERM=xterm-256color '$bin/zavi' 'my documents'"
wait_for "INSIDE   TXT"
tmux_ send-keys Escape
expect_exit 0

echo "zavi: a Linux path with blanks is the start directory"
