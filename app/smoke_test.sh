#!/usr/bin/env bash
# The real program on a virtual X display: its window, titled "2D Meridax - test util", must
# appear centred at its fixed size, and the program must end by itself with exit status 0 once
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

# The screen is 1024 x 768, so the centred window's top-left corner is at (219, 255) or a pixel
# off, depending on rounding.
exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" bash -c '
  set -u
  export QT_QPA_PLATFORM=xcb
  "$1" & pid=$!
  if ! found=$("$2" "2D Meridax - test util" 30); then
    kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
    exit 1
  fi
  echo "window: $found"
  case "$found" in
    21[89],25[456]" 585x257 fixed"|22[0],25[456]" 585x257 fixed") ;;
    *) echo "expected a fixed 585x257 window centred on the 1024x768 screen"; kill "$pid"; wait "$pid"; exit 1 ;;
  esac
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
