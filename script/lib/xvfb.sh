# Sourced by the scripts that run the game in a real X window.

xvfb_pids=()
session_runtime_dir=

# start_xvfb WIDTHxHEIGHT LOG: gives what follows what a desktop session gives a program, all of
# its own, and exports the variables that name them:
# - an Xvfb on a free display that it picks itself, waited on until it answers (DISPLAY);
# - a runtime folder, mode 0700 (XDG_RUNTIME_DIR);
# - a session bus, on which the accessibility bus starts when asked (DBUS_SESSION_BUS_ADDRESS).
#   Without one, Qt autolaunches a bus of its own where dbus-x11 is installed, and where it is
#   not, its failed attempt leaks inside libdbus.
# Their pids join xvfb_pids; stop_xvfb ends them.
start_xvfb() {
  local screen=$1 log=$2 number_file number bus
  number_file=$(mktemp)
  # Without -noreset the server resets as its last client leaves, and a client that connects
  # meanwhile, as the next xdotool does after the readiness probe, finds no display.
  Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp -noreset 3>"$number_file" >"$log" 2>&1 &
  xvfb_pids+=($!)
  for _ in $(seq 100); do [ -s "$number_file" ] && break; sleep 0.1; done
  number=$(head -n 1 "$number_file")
  rm -f "$number_file"
  if [ -z "$number" ]; then
    echo "Xvfb did not start; see $log" >&2
    return 1
  fi
  export DISPLAY=":$number"
  unset QT_QPA_PLATFORM WAYLAND_DISPLAY
  local answered=
  for _ in $(seq 50); do
    xdotool getdisplaygeometry >/dev/null 2>&1 && { answered=yes; break; }
    sleep 0.1
  done
  if [ -z "$answered" ]; then
    echo "the display $DISPLAY does not answer; see $log" >&2
    return 1
  fi

  session_runtime_dir=$(mktemp -d "${TMPDIR:-/tmp}/korvo-runtime.XXXXXX")
  export XDG_RUNTIME_DIR=$session_runtime_dir
  # Started after DISPLAY is set, so that the services it starts inherit it.
  bus=$(dbus-daemon --session --fork --address="unix:path=$XDG_RUNTIME_DIR/bus" \
    --print-address=1 --print-pid=1 2>>"$log") || {
    echo "no session bus would start; see $log" >&2
    return 1
  }
  export DBUS_SESSION_BUS_ADDRESS=${bus%%$'\n'*}
  xvfb_pids+=("${bus##*$'\n'}")
}

stop_xvfb() {
  [ ${#xvfb_pids[@]} -eq 0 ] || kill "${xvfb_pids[@]}" 2>/dev/null || true
  xvfb_pids=()
  [ -z "$session_runtime_dir" ] || rm -rf "$session_runtime_dir"
  session_runtime_dir=
}
