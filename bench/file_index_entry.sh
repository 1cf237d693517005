#!/usr/bin/env bash
# A CD entered into the catalogue with its file list, as the user feels it: Alt+D on an
# ISO 9660 image with Rock Ridge names (made with xorriso) of FILES files in a tree of
# 20 directories of 20 subdirectories each, on an 80x25 tmux pane, timed from the Enter
# that stores the disk form to the reading box gone (every file in the index). Its peer, in
# the same run and in turn with it: `isoinfo -R -l -i` of the same image into a pipe. Each
# is run RUNS times, ZAVI each time on an empty catalogue. Prints the median and the minimum
# of each and the ratio of the medians, and the index file's bytes per record.
# Usage: bench/file_index_entry.sh BINDIR [RUNS] [FILES]   (BINDIR holds zavi and rarad)
set -u
bin=$(cd "${1:?usage: file_index_entry.sh BINDIR [RUNS] [FILES]}" && pwd)
runs=${2:-7}
files=${3:-20000}
source "$(dirname "$0")/../tests/e2e/config.bash"
source "$(dirname "$0")/index_pane.bash"
for tool in xorriso isoinfo tmux; do
  command -v "$tool" >/dev/null || { echo "file_index_entry: $tool not installed" >&2; exit 1; }
done

# The tree: real names of mixed case and length, a few bytes each.
mkdir -p "$work/tree" "$work/HOME"
python3 - "$work/tree" "$files" <<'PY'
import os, random, sys
root, count = sys.argv[1], int(sys.argv[2])
random.seed(11)
words = ["Projekt", "izvjestaj", "Racun", "slika", "backup", "Dokument", "popis", "alat",
         "program", "podaci", "Ljeto", "zima", "kovac", "tablica", "Pismo", "arhiva"]
exts = ["txt", "doc", "exe", "c", "h", "jpg", "zip", "dat"]
per = max(1, count // 400)
made = 0
for d in range(20):
    for s in range(20):
        sub = os.path.join(root, f"Direktorij {d:02d}", f"{random.choice(words)} {s:02d}")
        os.makedirs(sub, exist_ok=True)
        for f in range(per if made + per <= count else count - made):
            name = f"{random.choice(words)}_{random.choice(words)}_{made:06d}.{random.choice(exts)}"
            with open(os.path.join(sub, name), "w") as out:
                out.write(str(made))
            made += 1
PY
xorriso -as mkisofs -R -quiet -V BENCHCD -o "$work/disc.iso" "$work/tree" 2>/dev/null ||
  { echo "file_index_entry: xorriso failed" >&2; exit 1; }
write_config "$work/HOME/DORVEX.CFG" 'PATH_KATALOGA=K:\' LABEL=1 LABELA=5

# zavi_run: microseconds from the Enter that stores the form to the reading box gone.
zavi_run() {
  local t0 t1
  rm -rf "$work/KAT" && mkdir "$work/KAT"
  tmux_ kill-session -t z 2>/dev/null
  tmux_ new-session -d -s z -x 80 -y 25 "cd '$work/HOME' && exec env TERM=xterm-256color \
DORVEX_DRIVES='D=$work/disc.iso;K=$work/KAT' '$bin/zavi'"
  until_screen " (F1-Help)  (ESC-Izlaz)" && tmux_ send-keys -t z M-4 &&
    until_screen "BENCHCD" && tmux_ send-keys -t z M-d && until_screen " Upis diska u katalog..." &&
    tmux_ send-keys -t z End || return 1
  t0=$(now_us)
  tmux_ send-keys -t z Enter
  until_screen "Citam datoteke diska" && while_screen "Citam datoteke diska" || return 1
  t1=$(now_us)
  tmux_ kill-session -t z
  echo $((t1 - t0))
}
isoinfo_run() {
  local t0 t1
  t0=$(now_us)
  isoinfo -R -l -i "$work/disc.iso" | wc -l >/dev/null
  t1=$(now_us)
  echo $((t1 - t0))
}

zavi_run >/dev/null && isoinfo_run >/dev/null || exit 1  # not counted
records=$(cd "$work/HOME" && DORVEX_DRIVES="K=$work/KAT" "$bin/rarad" --find '*' | wc -l)
((records >= files)) || { echo "file_index_entry: $records records, not $files" >&2; exit 1; }
z=() i=()
for ((r = 1; r <= runs; r++)); do
  z+=("$(zavi_run)") && i+=("$(isoinfo_run)") || exit 1
done
read -r zm zn <<<"$(median_min "${z[@]}")"
read -r im in <<<"$(median_min "${i[@]}")"
bytes=$(stat -c %s "$work/KAT/"*.CSX)
echo "Alt+D of an ISO of $files files ($records records), $runs runs each"
awk -v zm="$zm" -v zn="$zn" -v im="$im" -v in_="$in" -v b="$bytes" -v r="$records" 'BEGIN {
  printf "zavi Alt+D, entry and index  %8.1f ms median %8.1f ms min\n", zm, zn
  printf "isoinfo -R -l | wc -l        %8.1f ms median %8.1f ms min\n", im, in_
  printf "ratio of the medians         %8.2f\n", zm / im
  printf "index file                   %d bytes, %.1f bytes per record\n", b, b / r }'
