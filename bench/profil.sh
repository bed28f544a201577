#!/usr/bin/env bash
# Where t2Strom's time goes: perf samples of its build, its drop, its small queries and its large
# queries, each a steady load of its own (t2strom_profile), over one of peer_bench's point sets.
#
#   bash bench/profil.sh [set] [seconds]      e.g. bash bench/profil.sh uniform/1000000 10
#
# Needs perf (Debian: linux-perf). It samples the software clock, so it works where the
# hardware counters are not available, as in most virtual machines. Builds its own tree,
# build/profile: release flags plus frame pointers and debug symbols for the call chains.
# Prints, per phase, the self time of each function and the inclusive time of each function,
# both as a share of the measured work only (not the making of the input; the destruction only in
# the drop phase).
set -euo pipefail
cd "$(dirname "$0")/.."
sada=${1:-uniform/1000000}
sekund=${2:-10}
build=build/profile

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=g++ \
  -DCMAKE_CXX_FLAGS="-g -fno-omit-frame-pointer" -DBUILD_TESTING=OFF -DROZSAH_WINDOW=OFF \
  >/dev/null
cmake --build "$build" --target t2strom_profile >/dev/null

docasne=$(mktemp -d)
trap 'rm -rf "$docasne"' EXIT
for faze in build drop small large; do
  case "$faze" in
  build) rodic=ProfilStavby ;;
  drop) rodic=ProfilZahozeni ;;
  *) rodic=ProfilDotazu ;;
  esac
  echo "=== $faze, $sada: $("$build/bench/t2strom_profile" "$faze" "$sada" 1)"
  perf record -q -e cpu-clock -F 2000 -g -o "$docasne/$faze.data" \
    "$build/bench/t2strom_profile" "$faze" "$sada" "$sekund" >/dev/null
  for pohled in --no-children --children; do
    if [ "$pohled" = --no-children ]; then echo "--- self time"; else echo "--- inclusive"; fi
    perf report -i "$docasne/$faze.data" --stdio "$pohled" --sort sym --parent "$rodic" -x \
      --percentage relative -g none --percent-limit 2 2>/dev/null |
      grep -v '^#' | grep -v '^$' | grep -Ev '\] (main|__libc_start_call_main|\(anonymous namespace\)::Profil\w+) ' |
      sed -E 's/ +\(anonymous namespace\)::Profil(Stavby|Zahozeni|Dotazu)$//'
  done
done
