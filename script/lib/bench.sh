# Sourced by the benches, which run programs side by side under Xvfb and sum up what the probe
# (korvo_window_probe) saw: building them, the run's own folder, the slots that play at once and
# the rotated rounds of starts. It brings script/lib/xvfb.sh, script/lib/stats.sh and fail with it.

source "$(dirname "${BASH_SOURCE[0]}")/fail.sh"
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
source "$(dirname "${BASH_SOURCE[0]}")/stats.sh"

# bench_build BUILD_DIR TARGET...: installs what is missing and builds TARGETs of the default
# preset in BUILD_DIR.
bench_build() {
  local build=$1
  shift
  script/bootstrap
  cmake --preset default -B "$build" >/dev/null
  cmake --build "$build" --parallel "${KORVO_JOBS:-$(nproc)}" --target "$@"
}

# begin_run: sets results, a folder for the run's files that goes with the displays as the script
# exits, and load_before, the machine's load average now.
begin_run() {
  results=$(mktemp -d)
  trap 'stop_xvfb; rm -rf "$results"' EXIT
  load_before=$(load_average)
}
load_average() { cut -d' ' -f1-3 /proc/loadavg; }

# probe_errors: what the probe said on its standard error (gathered in $results/errors), counted.
probe_errors() {
  [ -s "$results/errors" ] || return 0
  echo "$(basename "$0"): the probe reported:" >&2
  sort "$results/errors" | uniq -c >&2
}

# in_slots SLOTS PLAY: runs PLAY SLOT for each of SLOTS slots at once, each on an Xvfb of its own
# (its log in $results), and waits for them all; fails where one does.
in_slots() {
  local slot jobs=() job
  for ((slot = 0; slot < $1; ++slot)); do
    (
      trap stop_xvfb EXIT
      start_xvfb 1024x768 "$results/xvfb-$slot.log"
      "$2" "$slot"
    ) &
    jobs+=($!)
  done
  for job in "${jobs[@]}"; do wait "$job"; done
}

# rotated_starts ROUNDS START NAME...: ROUNDS rounds in which START NAME runs the probe on the
# program NAME once for each NAME, the first of a round moving on by one from round to round, so
# that none always comes first; the first line of each start joins $results/startup-NAME.
rotated_starts() {
  local rounds=$1 start=$2 round turn name names
  shift 2
  names=("$@")
  for ((round = 0; round < rounds; ++round)); do
    for ((turn = 0; turn < ${#names[@]}; ++turn)); do
      name=${names[(round + turn) % ${#names[@]}]}
      "$start" "$name" 2>>"$results/errors" | head -n 1 >>"$results/startup-$name"
    done
  done
}
