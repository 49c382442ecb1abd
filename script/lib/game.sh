# Sourced by the scripts that run the game in a real X window (after script/lib/xvfb.sh): the
# clock they stamp with, their failure, the game's processes and windows, where its controls
# stand, and what its screenshots show.

source "$(dirname "${BASH_SOURCE[0]}")/fail.sh"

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

# game_window PID [SECONDS]: the id of the visible window named Korvo that the process PID shows,
# waited on for SECONDS (20); fails without one.
game_window() {
  local window
  window=$(timeout "${2:-20}" xdotool search --all --sync --onlyvisible --pid "$1" --name '^Korvo$' |
    head -n 1) || true
  [ -n "$window" ] || fail "no visible window named Korvo appeared"
  echo "$window"
}

# open_game NAME [ENV_ARGUMENT...]: starts $binary in the environment that env makes of the
# arguments (-u NAME unsets a variable, NAME=VALUE sets one), its output in $out/korvo-NAME.log;
# sets window to its window and shoots its first look into NAME.png (see shot).
open_game() {
  local name=$1
  shift
  start_game "$out/korvo-$name.log" env "$@" "$binary"
  window=$(game_window "$game_pid")
  sleep 0.5
  shot "$name"
}

# Ends what started_pids lists that still runs.
stop_started() {
  local pid
  for pid in "${started_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  started_pids=()
}

# What a script that runs the game ends as it exits (trap end_session EXIT): what it started, then
# the display and the session of start_xvfb.
end_session() {
  stop_started
  stop_xvfb
}

alive() { kill -0 "$game_pid" 2>/dev/null; }

# game_ends WHEN [SECONDS]: waits up to SECONDS (5) for the game of game_pid to end, as it must
# WHEN ("after Exit"), and fails unless it ends with status 0.
game_ends() {
  local status=0
  for _ in $(seq $(( ${2:-5} * 10 ))); do alive || break; sleep 0.1; done
  alive && fail "the game is still running $1"
  wait "$game_pid" || status=$?
  forget_game
  [ "$status" -eq 0 ] || fail "the game ended with status $status $1"
}
# stop_game: ends the game of game_pid, whatever it was doing.
stop_game() {
  kill "$game_pid" 2>/dev/null || true
  wait "$game_pid" 2>/dev/null || true
  forget_game
}
# forget_game: the game of game_pid has ended and been waited for, and its pid is free again: it
# leaves started_pids, so that no later kill reaches another process by it.
forget_game() {
  local pid kept=()
  for pid in "${started_pids[@]}"; do [ "$pid" = "$game_pid" ] || kept+=("$pid"); done
  started_pids=("${kept[@]}")
  game_pid=
}

# status_kb FIELD: a figure in kB of the game's /proc status (VmRSS, VmStk).
status_kb() { sed -n "s/^$1:[[:space:]]*\([0-9]*\) kB/\1/p" "/proc/$game_pid/status"; }

# The window's client area at scale 1, in pixels (the layout's twips over 15).
window_size=650x483
# Where the time-left line is drawn, as WxH+X+Y.
time_left_place=145x21+260+350

# control_at CONTROL [SCALE]: the middle of a control of the window, as "X Y" at SCALE (1), and
# mirrored where mirrored is set, as the controls of a window in words read from right to left
# stand. CONTROL is start, stop, exit, buy, sell, buy_box or sell_box (the unit boxes).
control_at() {
  local x y
  case $1 in
    start) x=213 y=420 ;;
    stop) x=330 y=420 ;;
    exit) x=447 y=420 ;;
    buy) x=164 y=296 ;;
    sell) x=492 y=296 ;;
    buy_box) x=164 y=252 ;;
    sell_box) x=492 y=252 ;;
    *) fail "the window has no control named $1" ;;
  esac
  [ -z "${mirrored:-}" ] || x=$(( ${window_size%x*} - x ))
  echo "$(( x * ${2:-1} )) $(( y * ${2:-1} ))"
}

click_in() { xdotool mousemove --window "$1" "$2" "$3" click 1; }
# click X Y: a click on $window.
click() { click_in "$window" "$@"; }
# click_on CONTROL [SCALE]: a click on the middle of a control of $window (see control_at).
click_on() {
  local place
  place=$(control_at "$@")
  click "${place% *}" "${place#* }"
}

# The screenshots: shot NAME takes one of $window into $out/NAME.png, and what follows reads them
# by NAME.
shot() { import -window "$window" "$out/$1.png"; }

# pixel NAME X Y: the colour of one pixel of a screenshot as "r,g,b". It reads a raw copy beside
# it, NAME.ppm, made anew when the screenshot is newer, so that many reads of one screenshot cost
# a process each rather than a decoding each.
pixel() {
  local image=$out/$1.png raw=$out/$1.ppm magic width height depth
  [ "$raw" -nt "$image" ] || convert "$image" -depth 8 "ppm:$raw"
  { read -r magic; read -r width height; read -r depth; } <"$raw"
  od -An -tu1 -N3 -j $(( ${#magic} + ${#width} + ${#height} + ${#depth} + 4 + ($3 * width + $2) * 3 )) "$raw" |
    awk '{ print $1 "," $2 "," $3 }'
}

# advised NAME [SCALE]: the side whose frame a screenshot of the window at SCALE (1) shows in
# advice green, buy or sell; nothing where neither is.
advised() {
  local scale=${2:-1} green=0,255,0
  if [ "$(pixel "$1" $((117 * scale)) $((272 * scale)))" = "$green" ]; then
    echo buy
  elif [ "$(pixel "$1" $((444 * scale)) $((272 * scale)))" = "$green" ]; then
    echo sell
  fi
}

# region NAME PLACE: a checksum of the pixels of PLACE (WxH+X+Y) in a screenshot, to see whether
# what it shows has changed.
region() { convert "$out/$1.png" -crop "$2" +repage -depth 8 rgb:- | md5sum | cut -d' ' -f1; }

# ink_box NAME PLACE: the box around what stands out from the back of PLACE (WxH+X+Y) in a
# screenshot, its text, as WxH+X+Y within PLACE.
ink_box() { convert "$out/$1.png" -crop "$2" +repage -fuzz 30% -format '%@' info:; }
