# Shared by the benchmarks that time whole programs against a peer (sourced, not run).

# The wall clock in microseconds, read without starting a process.
now_us() { echo "${EPOCHREALTIME/./}"; }

# median_min MICROSECONDS...: "MEDIAN MINIMUM" in milliseconds.
median_min() {
  printf '%s\n' "$@" | sort -n | awk '{ t[NR] = $1 } END {
    printf "%.1f %.1f", (NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2) / 1000, t[1] / 1000
  }'
}

# compare NAME-A NAME-B: the median and the minimum of the times in the arrays a and b (of
# runs made in turn), and the ratio of the medians.
compare() {
  local am an bm bn
  read -r am an <<<"$(median_min "${a[@]}")"
  read -r bm bn <<<"$(median_min "${b[@]}")"
  printf '%-28s median %7.1f ms  min %7.1f ms\n' "$1" "$am" "$an" "$2" "$bm" "$bn"
  awk -v a="$am" -v b="$bm" 'BEGIN { printf "%-28s %.2f\n", "ratio of the medians", a / b }'
}
