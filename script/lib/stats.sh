# Sourced by the benches (through script/lib/bench.sh): reading the probe's lines and summing up
# what they measured.

# The value of one key=value field of each probe line on standard input.
field() { sed -n "s/.*\\b$1=\\([0-9]*\\).*/\\1/p"; }
# samples KIND [FROM [TO]]: the microseconds of the probe's samples of one kind on standard input,
# from grid point FROM (0) on and before point TO.
samples() { awk -v kind="$1" -v from="${2:-0}" -v to="${3:-1000000}" \
  '$1 == "sample" && $2 == kind && $3 >= from && $3 < to { print $4 }'; }
# Median, quartiles and 99th percentile (nearest rank) of the numbers on standard input, each
# divided by $1.
stats() {
  sort -g | awk -v scale="$1" '{ v[NR] = $1 / scale }
    END {
      if (NR == 0) { print "nan nan nan nan"; exit }
      median = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
      p99 = int(0.99 * NR + 0.999)
      printf "%.4f %.4f %.4f %.4f\n", median, v[int((NR + 3) / 4)], v[int((3 * NR + 3) / 4)], v[p99 < 1 ? 1 : p99]
    }'
}
# The median of the round-by-round ratios of two equally long columns of numbers (files $1, $2).
paired() { paste "$1" "$2" | awk '$2 > 0 { print $1 / $2 }' | stats 1 | cut -d' ' -f1; }
