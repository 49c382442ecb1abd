#!/usr/bin/env bash
# Runs the game under valgrind where it refuses to start for want of a display, while its font
# warm-up thread is loading, and fails on any block lost that the suppressions (which match outside
# libraries alone) leave: a thread still running at the end leaves its stack's TLS "possibly lost".
#   leak_test.sh BINARY SUPPRESSIONS
set -uo pipefail
binary=$1
suppressions=$2
log=$(mktemp)
trap 'rm -f "$log"' EXIT

status=0
env -i PATH=/usr/bin:/bin DISPLAY=:65000 \
  valgrind --leak-check=full --show-leak-kinds=definite,possible --num-callers=40 \
  --suppressions="$suppressions" --log-file="$log" "$binary" 2>/dev/null || status=$?
if [ "$status" -ne 69 ]; then
  echo "FAIL: status $status, not 69"; cat "$log"; exit 1
fi
lost=$(sed -nE 's/.*(definitely|possibly) lost: ([0-9,]+) bytes.*/\2/p' "$log" | tr -d , |
  awk '{ sum += $1 } END { print sum + 0 }')
if [ "$lost" -ne 0 ]; then
  echo "FAIL: $lost bytes definitely or possibly lost"; cat "$log"; exit 1
fi
echo "ok: status 69, nothing lost"
