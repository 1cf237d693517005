#!/usr/bin/env bash
# RARAD's plain output as a script takes it, on a catalogue of 32,767 programs
# (rarad_catalogue.bash), each against a peer doing the same work on a text file of the
# same records, the two run in turn (A B A B ...) in the same run:
#   rarad /LP | wc -l      against  sort | wc -l of the list's lines in random order, in the
#                                   C.UTF-8 locale and in the C locale
#   rarad /INFO | cat      against  awk counting and summing the fields /INFO sums, over the
#                                   lines the catalogue was written from
# Prints the median and the minimum wall time of each and the ratio of the medians.
# Usage: bench/rarad_pipe.sh BINDIR [RUNS]   (BINDIR holds rarad and catalogue_writer)
set -u
runs=${2:-11}
source "$(dirname "$0")/rarad_catalogue.bash"

# pair NAME-A COMMAND-A NAME-B COMMAND-B: each command (a shell line) RUNS times in turn
# with the other, after one run of each not counted.
pair() {
  local i t0 t1
  a=() b=()
  sh -c "$2" >/dev/null
  sh -c "$4" >/dev/null
  for ((i = 0; i < runs; i++)); do
    t0=$(now_us)
    sh -c "$2" >/dev/null
    t1=$(now_us)
    a+=($((t1 - t0)))
    t0=$(now_us)
    sh -c "$4" >/dev/null
    t1=$(now_us)
    b+=($((t1 - t0)))
  done
  compare "$1" "$3"
  echo
}

pair "rarad /LP | wc -l" "'$bin/rarad' /LP | wc -l" \
  "sort | wc -l (C.UTF-8)" "LC_ALL=C.UTF-8 sort lines.txt | wc -l"
pair "rarad /LP | wc -l" "'$bin/rarad' /LP | wc -l" \
  "sort | wc -l (C)" "LC_ALL=C sort lines.txt | wc -l"
pair "rarad /INFO | cat" "'$bin/rarad' /INFO | cat" \
  "awk | cat" "awk -F '\t' '\$1 == \"program\" { n++; l += \$11 }
    \$1 == \"disk\" { d++; t += \$4; f += \$5 } END { print n, l, d, t, f, t - f }' records.txt | cat"
