# Shared by the benchmarks of RARAD (sourced, not run): BINDIR from the command line (it
# holds rarad and catalogue_writer), a work directory that is the current one, removed on
# exit, and in it a catalogue of 32,767 programs (the most it can number: random names,
# descriptions, lengths and dates on 300 disks, written by the tests' catalogue_writer) on
# a drive of its own (K:, as a user keeps it in a directory of its own); records.txt, the
# lines it was written from; pages.txt, rarad /LP into a file; lines.txt, those lines in
# random order.
bin=$(cd "${1:?usage: $(basename "$0") BINDIR [RUNS]}" && pwd)
source "$(dirname "${BASH_SOURCE[0]}")/../tests/e2e/config.bash"
source "$(dirname "${BASH_SOURCE[0]}")/timing.bash"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
export DORVEX_DRIVES="K=$work"
write_config DORVEX.CFG 'PATH_KATALOGA=K:\'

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
}' >records.txt
"$bin/catalogue_writer" write <records.txt || { echo "catalogue_writer failed" >&2; exit 1; }
"$bin/rarad" /LP >pages.txt || { echo "rarad /LP failed" >&2; exit 1; }
awk 'BEGIN { srand(3) } { print rand() "\t" $0 }' pages.txt | sort -k1,1 | cut -f2- >lines.txt
echo "$(wc -l <pages.txt) lines, $(wc -l <records.txt) records"

