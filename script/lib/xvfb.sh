# Sourced by the scripts that run the game in a real X window.

xvfb_pids=()

# start_xvfb WIDTHxHEIGHT LOG: starts an Xvfb on a free display that it picks itself, waits until
# the display answers, and exports DISPLAY for it. Its pid joins xvfb_pids.
start_xvfb() {
  local screen=$1 log=$2 number_file number
  number_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$number_file" >"$log" 2>&1 &
  xvfb_pids+=($!)
  for _ in $(seq 100); do [ -s "$number_file" ] && break; sleep 0.1; done
  number=$(head -n 1 "$number_file")
  rm -f "$number_file"
  if [ -z "$number" ]; then
    echo "Xvfb did not start; see $log" >&2
    return 1
  fi
  export DISPLAY=":$number"
  unset QT_QPA_PLATFORM
  for _ in $(seq 50); do
    xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  echo "the display $DISPLAY does not answer; see $log" >&2
  return 1
}

stop_xvfb() {
  [ ${#xvfb_pids[@]} -eq 0 ] || kill "${xvfb_pids[@]}" 2>/dev/null || true
  xvfb_pids=()
}
