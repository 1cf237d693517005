#!/usr/bin/env bash
# RARAD's program list written into a pipe: `rarad /LP | wc -l` on a catalogue of 32,767
# programs (the most it can number: random names, descriptions, lengths and dates on 300
# disks, written by the tests' catalogue_writer), against `sort | wc -l` of a text file of
# the same lines in random order, each run as a user runs it, in the same run. Prints the
# median wall time of each and their ratio.
# Usage: bench/rarad_pipe.sh BINDIR [RUNS]   (BINDIR holds rarad and catalogue_writer)
set -u
bin=$(cd "${1:?usage: rarad_pipe.sh BINDIR [RUNS]}" && pwd)
runs=${2:-11}
source "$(dirname "$0")/../tests/e2e/config.bash"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
write_config DORVEX.CFG PATH_KATALOGA=.

awk 'BEGIN {
  srand(7)
  for (d = 1; d <= 300; d++) printf "disk\t%d\tDISK %d\t1457664\t%d\t2\t%d\n", d, d, d * 1000, d
  for (n = 1; n <= 32767; n++) {
    name = ""
    for (i = 0; i < 8; i++) name = name sprintf("%c", 65 + int(rand() * 26))
    stamp = (int(rand() * 30) * 512 + (1 + int(rand() * 12)) * 32 + 1 + int(rand() * 28)) * 65536
    printf "program\t%d\t%s %d\t%s\tZIP\t%d\t1\tOpis programa %s\t0\t%d\t%d\t0\n", \
      n, name, n, name, 1 + int(rand() * 300), name, stamp, int(rand() * 2000000)
  }
}' | "$bin/catalogue_writer" write || { echo "catalogue_writer failed" >&2; exit 1; }
"$bin/rarad" /LP >pages.txt || { echo "rarad /LP failed" >&2; exit 1; }
awk 'BEGIN { srand(3) } { print rand() "\t" $0 }' pages.txt | sort -k1,1 | cut -f2- >lines.txt
echo "$(wc -l <pages.txt) lines"

# median_ms COMMAND...: the median wall time of runs runs, after one not counted.
median_ms() {
  local i t0 t1 times=()
  "$@" >/dev/null
  for ((i = 0; i < runs; i++)); do
    t0=$(date +%s%N)
    "$@" >/dev/null
    t1=$(date +%s%N)
    times+=($(((t1 - t0) / 1000)))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{ t[NR] = $1 } END { printf "%.1f", t[int((NR + 1) / 2)] / 1000 }'
}
rarad_ms=$(median_ms sh -c "'$bin/rarad' /LP | wc -l")
sort_ms=$(median_ms sh -c "sort lines.txt | wc -l")
awk -v a="$rarad_ms" -v b="$sort_ms" 'BEGIN {
  printf "rarad /LP | wc -l    %8.1f ms\nsort | wc -l         %8.1f ms\nratio                %8.2f\n", a, b, a / b
}'
