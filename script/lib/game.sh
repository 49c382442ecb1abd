# Sourced by the scripts that run the game in a real X window (after script/lib/xvfb.sh): the
# clock they stamp with, their failure, and the game's processes and windows.

# fail WHY: says WHY, named by the script (and fail_context, where the script sets one), and
# ends the script with status 1.
fail() {
  echo "$(basename "$0")${fail_context:+ $fail_context}: $*" >&2
  exit 1
}

# The system clock in milliseconds, as date +%s%3N gives it, without starting a process.
now_ms() {
  local stamp=${EPOCHREALTIME//[!0-9]/}
  echo $(( stamp / 1000 ))
}

# The processes a script started and ends by their pids on its way out.
started_pids=()

# start_game LOG BINARY [ARGUMENT...]: starts the game on $DISPLAY, its output in LOG, and sets
# game_pid. With stack_kb set, the stack limit holds for the game alone.
start_game() {
  local log=$1
  shift
  if [ -n "${stack_kb:-}" ]; then
    (ulimit -s "$stack_kb" && exec "$@") >"$log" 2>&1 &
  else
    "$@" >"$log" 2>&1 &
  fi
  game_pid=$!
  started_pids+=("$game_pid")
}

# game_window PID: the id of the visible window named Korvo that the process PID shows, waited
# on for 20 s; fails without one.
game_window() {
  local window
  window=$(timeout 20 xdotool search --all --sync --onlyvisible --pid "$1" --name '^Korvo$' | head -n 1) ||
    true
  [ -n "$window" ] || fail "no visible window named Korvo appeared"
  echo "$window"
}

# Ends what started_pids lists that still runs.
stop_started() {
  local pid
  for pid in "${started_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  started_pids=()
}
