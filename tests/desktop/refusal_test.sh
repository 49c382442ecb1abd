#!/usr/bin/env bash
# Starts the game where it cannot make a window and checks that it says why in one line and ends
# with the status the manual page gives; and that a scale it can use, or one Qt ignores, starts it.
#   refusal_test.sh BINARY
set -uo pipefail
binary=$1
# A refusal comes at once; the bound only stops a game that starts after all, and is generous
# because a sanitizer build under a loaded ctest --parallel can take seconds to start.
seconds=30
failures=0

# expect STATUS LINE_PATTERN VARIABLE=VALUE...: the game, in a bare environment with the given
# variables, must end with STATUS, writing one line to standard error that matches the pattern.
expect() {
  local want_status=$1 want_line=$2 status=0 stderr
  shift 2
  stderr=$(env -i PATH=/usr/bin:/bin "$@" timeout "$seconds" "$binary" 2>&1 >/dev/null) || status=$?
  if [ "$status" -ne "$want_status" ]; then
    echo "FAIL ($*): status $status, not $want_status; it said: $stderr"
    failures=$((failures + 1))
  elif [ -n "$want_line" ] && { [ "$(printf '%s\n' "$stderr" | wc -l)" -ne 1 ] || [[ "$stderr" != $want_line ]]; }; then
    echo "FAIL ($*): said '$stderr', not one line like '$want_line'"
    failures=$((failures + 1))
  else
    echo "ok ($*): status $status${stderr:+, '$stderr'}"
  fi
}

no_display='korvo: no display to open a window on: DISPLAY and WAYLAND_DISPLAY are not set'
expect 69 "$no_display"
expect 69 "$no_display" DISPLAY= WAYLAND_DISPLAY=
expect 69 'korvo: cannot open a window: could not connect to display :65000*' DISPLAY=:65000
expect 69 'korvo: cannot open a window: *' QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=korvo-test-none

scale='korvo: QT_SCALE_FACTOR=* cannot make a window one can use: give a number from 1 up to 50.4'
# Below 1 Qt draws the window's controls as black boxes.
for factor in 0 -0 nan inf -1 50.5 1e6 " 0" 1e-300 0.01 0.1 0.5 0.9 0.99 -1.5; do
  expect 78 "$scale" QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR="$factor"
done
# The refusal comes before any display is looked for.
expect 78 "$scale" QT_SCALE_FACTOR=0

# Timeout's 124: the game was still running, in its window, a second and a half on.
seconds=1.5
for factor in 2 1 1.0 50.4 " 2" abc 2x ""; do
  expect 124 "" QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR="$factor"
done

[ "$failures" -eq 0 ]
