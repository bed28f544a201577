#!/usr/bin/env bash
# The command line, run as a user runs it: a table of arguments, each with the standard output
# and the exit status it must give, and a message on standard error wherever it fails. Queries run
# with no display at all, so one that made a window would fail here; the window's own argument
# arguments and files are refused with no display too, before the window's application exists.
# The texts are Czech, Qt's own included: the parser's errors, the help, the system's reasons.
#   cli_test.sh PROGRAM
set -uo pipefail
program=$(realpath "$1")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failed=0

printf 'x,y\n5,17\n-3,0\n1,1\n10,2\n1,1\n' > "$dir/body.csv"
printf '\xEF\xBB\xBFx;y\r\n5 17\r\n\r\nx:-3, y:0\r\n  1\t1  \r\n' > "$dir/volny.csv"
printf 'x,y\n-2147483648,2147483647\n2147483647,-2147483648\n0,0\n' > "$dir/meze.csv"
printf 'x,y\n1,2\nfoo\n' > "$dir/spatny.csv"
printf 'x,y\n' > "$dir/prazdny.csv"
mkdir "$dir/slozka"
# Files named like options, for after "--"; and a name that is not valid UTF-8.
printf 'x,y\n1,1\n' > "$dir/--version"
printf 'x,y\n2,2\n' > "$dir/--query"
printf 'x,y\n1,2\nfoo\n' > "$dir/-v"
printf 'x,y\n3,3\n' > "$dir/"$'\xff\xfe'".csv"
printf 'x,y\n1,2\nfoo\n' > "$dir/"$'\xff'"spatny.csv"
# A file that may not be read: as root, permissions do not stop reading, but a write-only
# attribute of the kernel's does.
if [ "$(id -u)" = 0 ]; then zakazany=/sys/bus/platform/uevent; else
  zakazany="$dir/zakazany.csv"; printf 'x,y\n' > "$zakazany"; chmod 000 "$zakazany"; fi
dlouhe=$(printf 'a%.0s' $(seq 1 300))

# case NAME STATUS EXPECTED_STDOUT [--gui] ARGS...: EXPECTED_STDOUT is compared exactly; a status
# other than 0 also needs a message on standard error. --gui runs on the offscreen platform. Runs
# in the files' folder, so that a file there can be named by its bare name.
case_() {
  local name=$1 status=$2 expected=$3
  shift 3
  local platform=xcb
  if [ "${1-}" = --gui ]; then platform=offscreen; shift; fi
  local out err rc
  out=$(cd "$dir" && DISPLAY= QT_QPA_PLATFORM=$platform timeout 60 "$program" "$@" 2>"$dir/err"
    echo "rc=$?")
  rc=${out##*rc=}
  out=${out%rc=*}
  err=$(cat "$dir/err")
  local ok=1
  [ "$rc" = "$status" ] || ok=0
  [ "$out" = "$expected" ] || ok=0
  if [ "$status" != 0 ] && [ -z "$err" ]; then ok=0; fi
  if [ "$status" = 0 ] && [ -n "$err" ]; then ok=0; fi
  if [ -n "$need" ] && [[ $err != *"$need"* ]]; then ok=0; fi
  if [ $ok = 1 ]; then
    echo "ok   $name"
  else
    echo "FAIL $name: exit $rc (expected $status)"
    echo "  stdout: $(printf '%q' "$out")"
    echo "  expected: $(printf '%q' "$expected")"
    echo "  stderr: $err"
    [ -z "$need" ] || echo "  stderr must contain: $need"
    failed=1
  fi
}
# The same, and standard error must contain TEXT.
need=""
case_err() {
  local name=$1
  need=$2
  shift 2
  case_ "$name" "$@"
  need=""
}

nl=$'\n'
case_ "order x by default" 0 "x,y${nl}1,1${nl}1,1${nl}5,17${nl}10,2${nl}" --query 0 10 0 20 "$dir/body.csv"
case_ "order y" 0 "x,y${nl}1,1${nl}1,1${nl}10,2${nl}5,17${nl}" --query 0 10 0 20 --order y "$dir/body.csv"
case_ "order x named" 0 "x,y${nl}1,1${nl}1,1${nl}5,17${nl}10,2${nl}" --query 0 10 0 20 --order x "$dir/body.csv"
case_ "options in another order" 0 "x,y${nl}-3,0${nl}1,1${nl}1,1${nl}" --order x "$dir/body.csv" --query -5 1 -1 1
case_ "negative bounds" 0 "x,y${nl}-3,0${nl}" --query -5 -1 -5 5 "$dir/body.csv"
case_ "closed on all sides" 0 "x,y${nl}5,17${nl}" --query 5 5 17 17 "$dir/body.csv"
case_ "nothing found" 0 "x,y${nl}" --query 100 200 100 200 "$dir/body.csv"
case_ "empty file" 0 "x,y${nl}" --query 0 0 0 0 "$dir/prazdny.csv"
case_ "lenient file" 0 "x,y${nl}-3,0${nl}1,1${nl}5,17${nl}" --query -10 10 -10 20 "$dir/volny.csv"
case_ "ends of the range" 0 "x,y${nl}-2147483648,2147483647${nl}0,0${nl}2147483647,-2147483648${nl}" \
  --query -2147483648 2147483647 -2147483648 2147483647 "$dir/meze.csv"
case_ "ends of the range by y" 0 "x,y${nl}2147483647,-2147483648${nl}0,0${nl}-2147483648,2147483647${nl}" \
  --query -2147483648 2147483647 -2147483648 2147483647 --order y "$dir/meze.csv"
case_ "after --, a file named like an option" 0 "x,y${nl}1,1${nl}1,1${nl}" --query 1 1 1 1 -- "$dir/body.csv"
case_ "version" 0 "rangetree 1.0${nl}" --version
case_ "after --, a file named --version" 0 "x,y${nl}1,1${nl}" --query 0 5 0 5 -- --version
case_ "after --, a file named --query" 0 "x,y${nl}2,2${nl}" --query 0 5 0 5 -- --query
case_ "a file name not UTF-8" 0 "x,y${nl}3,3${nl}" --query 0 5 0 5 "$dir/"$'\xff\xfe'".csv"

case_err "x1 > x2" "Chybně zadaný interval" 2 "" --query 10 5 0 20 "$dir/body.csv"
case_err "y1 > y2" "Chybně zadaný interval" 2 "" --query 0 10 20 0 "$dir/body.csv"
case_err "too few bounds" "čtyři meze" 2 "" --query 1 2 3
case_err "three bounds and a file" "čtyři meze X1 X2 Y1 Y2 a za nimi soubor bodů; „body.csv“" 2 "" \
  --query 10 40 20 body.csv
case_err "a bound not a number" "„x“" 2 "" --query 1 x 3 4 "$dir/body.csv"
case_err "a bound with a tail" "„3a“" 2 "" --query 1 2 3a 4 "$dir/body.csv"
case_err "a bound past the range" "„2147483648“" 2 "" --query 0 2147483648 0 1 "$dir/body.csv"
case_err "unknown order" "„z“" 2 "" --query 0 1 0 1 --order z "$dir/body.csv"
case_err "no file" "jeden soubor" 2 "" --query 0 1 0 1
case_err "two files" "jeden soubor" 2 "" --query 0 1 0 1 "$dir/body.csv" "$dir/body.csv"
case_err "missing file" "„$dir/chybi.csv“ nelze otevřít: soubor nebo složka na cestě neexistuje" 2 "" \
  --query 0 1 0 1 "$dir/chybi.csv"
case_err "a folder" "„$dir/slozka“ nelze otevřít: je to složka, ne soubor" 2 "" \
  --query 0 1 0 1 "$dir/slozka"
case_err "not permitted" "„$zakazany“ nelze otevřít: přístup odepřen" 2 "" --query 0 1 0 1 "$zakazany"
case_err "a name too long" "nelze otevřít: jméno je příliš dlouhé" 2 "" --query 0 1 0 1 "$dlouhe"
case_ "a bound with spaces and a sign" 0 "x,y${nl}1,1${nl}1,1${nl}" --query " +1" "1 " 1 1 "$dir/body.csv"
case_err "a bound past the range, the range message" "„3000000000“ je mimo rozsah celých čísel od -2147483648 do 2147483647" \
  2 "" --query 0 3000000000 0 1 "$dir/body.csv"
case_err "inverted: the window's wording" "Chybně zadaný interval vyhledávání: dolní mez (Min) je větší než horní mez (Max)." \
  2 "" --query 10 5 0 20 "$dir/body.csv"
# --order took the file for its value; -- ended the options among the bounds.
case_err "--order took the file" "--order je x, y nebo none, ne „body.csv“" 2 "" --query 0 10 0 10 --order body.csv
case_err "-- among the bounds names them" "meze „-1“, „10“, „0“, „10“" 2 "" --query -- -1 10 0 10 body.csv
case_err "-- after two bounds" "před „--“" 2 "" --query 0 10 -- 0 10 body.csv
# An option given twice is refused, whichever of its names it is given by.
case_err "--order twice" "Volba „--order“ je zadána dvakrát." 2 "" --order x --order y --query 0 1 0 1 body.csv
case_err "--query twice" "Volba „--query“ je zadána dvakrát." 2 "" --query 0 1 0 1 --query 2 3 2 3 body.csv
case_err "--count twice" "Volba „--count“ je zadána dvakrát." 2 "" --count --query 0 1 0 1 --count body.csv
case_err "help by two names" "Volba „--help“ je zadána dvakrát." 2 "" -h --help
case_err "window: --order twice" "Volba „--order“ je zadána dvakrát." 2 "" --order x --order y body.csv
# Endless input: refused after its first piece as a line far too long, naming the file.
case_err "endless point file" "„/dev/zero“:${nl}Řádek 1 („" 2 "" --query 0 1 0 1 /dev/zero
case_err "endless point file, too long" "je příliš dlouhý: řádek smí mít nejvýše 4096 bajtů" 2 "" \
  --query 0 1 0 1 /dev/zero
case_err "window: endless point file" "Řádek 1" 2 "" /dev/zero
case_err "bad line" "Řádek 3 („foo“)" 2 "" --query 0 1 0 1 "$dir/spatny.csv"
case_err "bad file names the file" "$dir/spatny.csv" 2 "" --query 0 1 0 1 "$dir/spatny.csv"
case_err "unknown option" "rangetree: Neznámá volba „bogus“." 2 "" --query 0 1 0 1 --bogus "$dir/body.csv"
case_err "unknown options, each quoted" "rangetree: Neznámé volby: „q“, „u“, „e“, „r“, „y“." 2 "" \
  -query 0 1 0 1 "$dir/body.csv"
case_err "a value for --query" "Neočekávaná hodnota po „--query“." 2 "" --query=5 0 1 0 1 "$dir/body.csv"
# The window's arguments and file are refused before a display is needed: none is here.
case_err "window: --order without --query" "--order" 2 "" --order y "$dir/body.csv"
case_err "window: two files" "jeden soubor" 2 "" "$dir/body.csv" "$dir/body.csv"
case_err "window: bad file" "Řádek 3" 2 "" "$dir/spatny.csv"
case_err "window: missing file" "„$dir/chybi.csv“ nelze otevřít: soubor nebo" 2 "" "$dir/chybi.csv"
case_err "window: missing file, bare name" "„chybi.csv“" 2 "" chybi.csv
case_err "window: unknown option" "rangetree: Neznámá volba „bogus“." 2 "" --bogus
case_err "window: after --, an option is a file" "jeden soubor" 2 "" -- --query 1 2 3 4 body.csv
case_err "window: after --, a file named -v" "„-v“:${nl}Řádek 3" 2 "" -- -v
case_err "window: a file name not UTF-8" "Řádek 3" 2 "" "$dir/"$'\xff'"spatny.csv"
# Qt's own options are the window's application's, not the program's.
case_err "window: Qt's options pass" "Řádek 3" 2 "" -style fusion --platform xcb "$dir/spatny.csv"
case_err "window: --order on the offscreen platform" "--order" 2 "" --gui --order y "$dir/body.csv"

# With no display and no platform chosen, the window is refused in Czech, not by Qt's abort: a
# valid file and none at all.
for soubor in "$dir/body.csv" ""; do
  (cd "$dir" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 60 "$program" \
    ${soubor:+"$soubor"} >"$dir/out" 2>"$dir/err")
  rc=$?
  if [ $rc = 2 ] && [ ! -s "$dir/out" ] &&
     grep -q "okno nelze otevřít: není k dispozici žádný displej" "$dir/err"; then
    echo "ok   window with no display: ${soubor:-no file}"
  else
    echo "FAIL window with no display: ${soubor:-no file}: exit $rc (expected 2)"
    echo "  stderr: $(cat "$dir/err")"
    failed=1
  fi
done

# A display that does not answer, a platform Qt does not have, a Wayland socket with nothing
# behind it: found before the window's application is made, a Czech message naming the display,
# exit 2, never Qt's abort (134) nor a core file; and a display that answers the probe and then
# refuses Qt (a socket that hangs up at once), whose fatal message becomes the program's; and
# one that takes the connection and then says nothing (a stopped server), which would leave Qt
# waiting for ever.
# NAME|ENVIRONMENT|ARGUMENTS|TEXT
nic=150
while [ -e /tmp/.X11-unix/X$nic ]; do nic=$((nic + 1)); done
# A display of our own: the first number past $1 with neither a socket file nor an abstract
# socket (another run of these tests may hold one), listened on; its number written to $3.
# $2: "zavesi" takes each connection, reads it and hangs up; "mlci" keeps it and says nothing.
posluchac() {
  python3 -c 'import os, socket, sys
n, druh = int(sys.argv[1]) + 1, sys.argv[2]
s = socket.socket(socket.AF_UNIX)
while True:
    try:
        if not os.path.exists("/tmp/.X11-unix/X%d" % n):
            s.bind("\0/tmp/.X11-unix/X%d" % n)
            break
    except OSError:
        pass
    n += 1
s.listen(8)
print(n, flush=True)
spojeni = []
while True:
    c, _ = s.accept()
    if druh == "mlci":
        spojeni.append(c)
    else:
        c.recv(64)
        c.close()' "$1" "$2" >"$3" &
}
posluchac $nic zavesi "$dir/zaveseny"
zavesi=$!
posluchac $((nic + 1)) mlci "$dir/mlci"
mlcici=$!
for f in zaveseny mlci; do
  for _ in $(seq 100); do [ -s "$dir/$f" ] && break; sleep 0.05; done
done
zaveseny=$(cat "$dir/zaveseny")
mlci=$(cat "$dir/mlci")
mkdir -p "$dir/beh"
while IFS='|' read -r name prostredi argumenty text; do
  # shellcheck disable=SC2086 # the words of $prostredi and $argumenty are separate
  (cd "$dir" && ulimit -c unlimited 2>/dev/null; env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
    -u XDG_SESSION_TYPE XDG_RUNTIME_DIR="$dir/beh" $prostredi timeout 60 "$program" $argumenty \
    body.csv >"$dir/out" 2>"$dir/err")
  rc=$?
  if [ $rc = 2 ] && [ ! -s "$dir/out" ] && grep -qF "rangetree: okno nelze otevřít: " "$dir/err" &&
     grep -qF "$text" "$dir/err" && ! ls "$dir"/core* >/dev/null 2>&1; then
    echo "ok   window: $name"
  else
    echo "FAIL window: $name: exit $rc (expected 2), must contain: $text"
    echo "  stderr: $(cat "$dir/err")"
    failed=1
  fi
done <<TABLE
no X server there|DISPLAY=:$nic||X server displeje „:$nic“ neodpovídá
no X server on the platform chosen|DISPLAY=:$nic QT_QPA_PLATFORM=xcb||„:$nic“
the platform chosen, no DISPLAY|QT_QPA_PLATFORM=xcb||DISPLAY není nastavena
a platform Qt does not have|QT_QPA_PLATFORM=bogus||platforma „bogus“ není mezi moduly Qt
a platform Qt does not have, by -platform|DISPLAY=:$nic|-platform bogus|platforma „bogus“
nothing behind the Wayland socket|WAYLAND_DISPLAY=wayland-9||displej Waylandu „wayland-9“ neodpovídá
Wayland and X, neither answers|WAYLAND_DISPLAY=wayland-9 DISPLAY=:$nic||„:$nic“
a display that hangs up on Qt|DISPLAY=:$zaveseny||platformu okna se nepodařilo spustit (DISPLAY „:$zaveseny“
a display that takes the connection and says nothing|DISPLAY=:$mlci||X server displeje „:$mlci“ neodpovídá
TABLE
kill $zavesi $mlcici

# The help goes to standard output in Czech, names every option and needs no display.
if help=$(DISPLAY= QT_QPA_PLATFORM=xcb "$program" --help) && [[ $help == *--query* ]] &&
   [[ $help == *--order* ]] && [[ $help == *--version* ]] && [[ $help == *Použití:* ]] &&
   [[ $help == *Volby:* ]] && [[ $help != *Usage* ]] && [[ $help != *Displays* ]]; then
  echo "ok   help"
else
  echo "FAIL help: $help"; failed=1
fi

# A full disk is a failure, never a silent success: the answer of a query, the help, the version.
if [ -w /dev/full ]; then
  for args in "--query 0 10 0 20 $dir/body.csv" --help --version -v; do
    # shellcheck disable=SC2086 # the words of $args are the arguments
    DISPLAY= QT_QPA_PLATFORM=xcb "$program" $args >/dev/full 2>"$dir/err"
    rc=$?
    if [ $rc = 1 ] && grep -q "nelze zapsat" "$dir/err"; then echo "ok   full disk: $args"; else
      echo "FAIL full disk: $args: exit $rc, $(cat "$dir/err")"; failed=1; fi
  done
fi

# Random files against a brute-force filter and sort (awk and sort), fixed seeds.
for seed in 1 2 3 4 5; do
  awk -v seed=$seed 'BEGIN { srand(seed); print "x,y"; n = int(rand() * 3000);
    for (i = 0; i < n; i++) printf "%d,%d\n", int(rand() * 41) - 20, int(rand() * 41) - 20 }' \
    > "$dir/nahodne.csv"
  read -r x1 x2 y1 y2 < <(awk -v seed=$seed 'BEGIN { srand(seed * 7 + 1);
    a = int(rand() * 45) - 22; b = int(rand() * 45) - 22; c = int(rand() * 45) - 22;
    d = int(rand() * 45) - 22; if (a > b) { t = a; a = b; b = t } if (c > d) { t = c; c = d; d = t }
    print a, b, c, d }')
  filtr() { tail -n +2 "$dir/nahodne.csv" |
    awk -F, -v x1=$x1 -v x2=$x2 -v y1=$y1 -v y2=$y2 '$1 >= x1 && $1 <= x2 && $2 >= y1 && $2 <= y2'; }
  for order in x y none; do
    case $order in
      x) expected="x,y${nl}$(filtr | sort -t, -k1,1n -k2,2n)" ;;
      y) expected="x,y${nl}$(filtr | sort -t, -k2,2n -k1,1n)" ;;
      none) expected="x,y${nl}$(filtr | sort -t, -k1,1n -k2,2n)" ;;
    esac
    got=$(DISPLAY= QT_QPA_PLATFORM=xcb "$program" --query $x1 $x2 $y1 $y2 --order $order "$dir/nahodne.csv")
    rc=$?
    if [ $order = none ]; then got="x,y${nl}$(tail -n +2 <<<"$got" | sort -t, -k1,1n -k2,2n)"; fi
    # Both sides without the trailing line end, which $(...) takes off.
    if [ $rc = 0 ] && [ "$got" = "${expected%$nl}" ]; then
      echo "ok   random seed $seed [$x1, $x2] x [$y1, $y2] order $order"
    else
      echo "FAIL random seed $seed [$x1, $x2] x [$y1, $y2] order $order: exit $rc"
      diff <(echo "$expected") <(echo "$got") | head -5
      failed=1
    fi
  done
done

exit $failed
