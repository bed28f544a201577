#!/usr/bin/env bash
# The real program on a virtual X display: its window, titled "2D Meridax - test util", with its icon, must
# appear centred at its fixed size (the 585 x 257 client area with the menu bar above it), and the program must end by itself with exit status 0 once
# the window is asked to close (as a window manager asks), never by a kill.
#   smoke_test.sh PROGRAM CLOSER
set -euo pipefail
program=$1
closer=$2
here=$(cd "$(dirname "$0")" && pwd)

# In the sanitizer build the X client libraries run instrumented too; see the file for why.
if [ -n "${ASAN_OPTIONS+set}" ]; then
  export ASAN_OPTIONS="${ASAN_OPTIONS}:suppressions=$here/asan-x11.supp"
fi

# The screen is 1024 x 768, so the centred window's left edge is at 219 or 220, depending on
# rounding, and its top edge half the height left over, give or take a pixel.
exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" bash -c '
  set -u
  export QT_QPA_PLATFORM=xcb
  "$1" & pid=$!
  if ! found=$("$2" "2D Meridax - test util" 30); then
    kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
    exit 1
  fi
  echo "window: $found"
  if [[ "$found" =~ ^([0-9]+),([0-9]+)\ 585x([0-9]+)\ fixed\ icon$ ]]; then
    x=${BASH_REMATCH[1]}; y=${BASH_REMATCH[2]}; h=${BASH_REMATCH[3]}
    (( h > 257 && h < 257 + 60 && (x == 219 || x == 220) && y >= (768 - h) / 2 - 1 &&
       y <= (768 - h) / 2 + 1 )) || found=""
  else
    found=""
  fi
  if [ -z "$found" ]; then
    echo "expected a fixed window 585 wide, 257 and a menu bar high, centred on the 1024x768 screen," \
      "with its icon"
    kill "$pid"; wait "$pid"; exit 1
  fi
  for _ in $(seq 1 200); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    echo "the program did not end after its window was closed"
    kill "$pid"; wait "$pid" 2>/dev/null
    exit 1
  fi
  wait "$pid"; status=$?
  echo "exit status: $status"
  exit "$status"' _ "$program" "$closer"
