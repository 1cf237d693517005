#!/usr/bin/env bash
# Searching every file of every disk from the shell: `rarad --find PATTERN | wc -l` over a
# catalogue whose index holds 1,000,000 records (the members of 20 ZIPs of 50,000 each on a
# disk entered with Alt+D, as the user enters it), for a substring and for a wildcard,
# against plocate over a database built (plocate-build) from the same paths, in the same
# run and in turn with it. Prints the median and the minimum of each, the ratio of the
# medians, the matches each found, and the index file's bytes per record.
# Usage: bench/file_index_find.sh BINDIR [RUNS]   (BINDIR holds zavi and rarad; KEEP=1
#        keeps the catalogue and the names, for a profile)
set -u
bin=$(cd "${1:?usage: file_index_find.sh BINDIR [RUNS]}" && pwd)
runs=${2:-11}
source "$(dirname "$0")/../tests/e2e/config.bash"
source "$(dirname "$0")/index_pane.bash"
[[ -n ${KEEP:-} ]] && trap 'tmux_ kill-server 2>/dev/null; echo "kept $work"' EXIT
for tool in plocate plocate-build tmux python3; do
  command -v "$tool" >/dev/null || { echo "file_index_find: $tool not installed" >&2; exit 1; }
done

# The disk: ZIPs of members named of two words of 300 made-up ones, in a tree.
mkdir -p "$work/DISK" "$work/HOME" "$work/KAT"
python3 - "$work/DISK" <<'PY'
import random, sys, zipfile
random.seed(5)
syllables = ["ko", "va", "ri", "ne", "mo", "sta", "lu", "pe", "dra", "zi", "to", "ba", "ce"]
words = sorted({"".join(random.choice(syllables) for _ in range(3)) for _ in range(400)})[:300]
exts = ["txt", "doc", "exe", "c", "h", "jpg", "dat", "pas"]
for z in range(20):
    with zipfile.ZipFile(f"{sys.argv[1]}/ARHIVA{z:02d}.ZIP", "w", zipfile.ZIP_STORED) as out:
        for n in range(50000 - 1 - 10 - 10 * 40):  # its directories are records too
            m = z * 50000 + n
            name = f"projekt{n % 10}/modul{n % 400:03d}/{random.choice(words)}_{random.choice(words)}_{m}.{random.choice(exts)}"
            out.writestr(zipfile.ZipInfo(name, (1994, 5, 17, 12, 30, 0)), b"")
PY
write_config "$work/HOME/DORVEX.CFG" 'PATH_KATALOGA=K:\' LABEL=1 LABELA=5
drives="A=$work/DISK,label=ARHIVE,serial=1234-5678,medium=3;K=$work/KAT"
tmux_ new-session -d -s z -x 80 -y 25 "cd '$work/HOME' && exec env TERM=xterm-256color \
DORVEX_DRIVES='$drives' '$bin/zavi'"
until_screen " (F1-Help)  (ESC-Izlaz)" && tmux_ send-keys -t z M-1 && until_screen "ARHIVA00" &&
  tmux_ send-keys -t z M-d && until_screen " Upis diska u katalog..." &&
  tmux_ send-keys -t z End Enter && until_screen "Citam datoteke diska" 0.2 &&
  while_screen "Citam datoteke diska" 0.2 || exit 1
tmux_ kill-session -t z

find_() { (cd "$work/HOME" && DORVEX_DRIVES="K=$work/KAT" "$bin/rarad" --find "$@"); }
find_ '*' | cut -f3 | tr '\\' '/' >"$work/names.txt"
records=$(wc -l <"$work/names.txt")
plocate-build -p -l no "$work/names.txt" "$work/names.db" || exit 1

# run_us COMMAND...: microseconds of the command into a pipe.
run_us() {
  local t0 t1
  t0=$(now_us)
  "$@" | wc -l >/dev/null
  t1=$(now_us)
  echo $((t1 - t0))
}
bytes=$(stat -c %s "$work/KAT/"*.CSX)
echo "rarad --find over $records records ($bytes bytes of index, $((bytes / records)) a record), $runs runs each"
printf '%-34s %8s %18s %18s %s\n' search matches "rarad med/min ms" "plocate med/min ms" ratio
for query in "bakova|bakova" "*bakova*.txt|-b *bakova*.txt"; do
  ours=${query%%|*}
  read -r -a theirs <<<"${query#*|}"
  ours_found=$(find_ "$ours" | wc -l)
  theirs_found=$(plocate -d "$work/names.db" "${theirs[@]}" | wc -l)
  run_us find_ "$ours" >/dev/null && run_us plocate -d "$work/names.db" "${theirs[@]}" >/dev/null
  r=() p=()
  for ((i = 1; i <= runs; i++)); do
    r+=("$(run_us find_ "$ours")") && p+=("$(run_us plocate -d "$work/names.db" "${theirs[@]}")")
  done
  read -r rm rn <<<"$(median_min "${r[@]}")"
  read -r pm pn <<<"$(median_min "${p[@]}")"
  awk -v q="$ours" -v f="$ours_found/$theirs_found" -v rm="$rm" -v rn="$rn" -v pm="$pm" \
    -v pn="$pn" 'BEGIN { printf "%-34s %8s %8.1f %8.1f %9.1f %8.1f %6.2f\n", q, f, rm, rn, pm, pn, rm / pm }'
done
