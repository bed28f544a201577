#!/usr/bin/env bash
# --explain and --picture as a user runs them, with no display: their output and exit statuses,
# the bad arguments of each, and --explain's rows against a scan of random point files (fixed
# seeds, said on failure): every "podstrom" and "list" row's x-range lies in the query's and its
# count is that of a scan of the file, the counts add up to --query --count's answer, exactly one
# row is "rozdeleni", and the points of --query --order none fall into the rows in their order.
#   vysvetleni_test.sh PROGRAM
set -uo pipefail
program=$(realpath "$1")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failed=0
nl=$'\n'

run() { DISPLAY= QT_QPA_PLATFORM=xcb timeout 60 "$program" "$@"; }

# case NAME STATUS EXPECTED_STDOUT NEED ARGS...: the exit status, standard output exactly, and for
# a failure a message on standard error containing NEED.
case_() {
  local name=$1 status=$2 expected=$3 need=$4
  shift 4
  local out rc
  out=$(cd "$dir" && run "$@" 2>"$dir/err"; echo "rc=$?")
  rc=${out##*rc=}
  out=${out%rc=*}
  local err
  err=$(cat "$dir/err")
  if [ "$rc" = "$status" ] && [ "$out" = "$expected" ] &&
     { [ "$status" = 0 ] && [ -z "$err" ] || [ "$status" != 0 ] && [[ $err == *"$need"* ]]; }; then
    echo "ok   $name"
  else
    echo "FAIL $name: exit $rc (expected $status)"
    echo "  stdout: $(printf '%q' "$out")"
    echo "  expected: $(printf '%q' "$expected")"
    echo "  stderr: $err (must contain: $need)"
    failed=1
  fi
}

printf 'x,y\n5,17\n-3,0\n1,1\n10,2\n1,1\n' > "$dir/body.csv"
printf 'x,y\n1,2\nfoo\n' > "$dir/spatny.csv"
printf 'x,y\n' > "$dir/prazdny.csv"
mkdir "$dir/slozka"

h="krok,druh,uzel,x_od,x_do,pocet"
case_ "explain" 0 "$h${nl}1,rozdeleni,,-3,10,0${nl}2,vlevo,L,-3,1,0${nl}3,vlevo,LR,1,1,0${nl}4,vpravo,R,5,10,0${nl}5,vpravo,RR,10,10,0${nl}6,list,LR,1,1,2${nl}7,podstrom,RL,5,5,1${nl}8,list,RR,10,10,1${nl}" "" \
  --explain 0 10 0 20 "$dir/body.csv"
# Four leaves -3, 1, 5, 10: the root (key 1) over L (key -3) and R (key 5).
case_ "explain: the split node a leaf" 0 "$h${nl}1,cesta,,-3,10,0${nl}2,cesta,R,5,10,0${nl}3,rozdeleni,RL,5,5,0${nl}4,list,RL,5,5,1${nl}" "" \
  --explain 5 5 -5 50 "$dir/body.csv"
case_ "explain: nothing there" 0 "$h${nl}1,cesta,,-3,10,0${nl}2,cesta,R,5,10,0${nl}3,rozdeleni,RR,10,10,0${nl}" "" \
  --explain 100 200 0 1 "$dir/body.csv"
case_ "explain: empty file" 0 "$h${nl}" "" --explain 0 1 0 1 "$dir/prazdny.csv"
case_ "explain: options after the file" 0 "$h${nl}1,cesta,,-3,10,0${nl}2,cesta,R,5,10,0${nl}3,rozdeleni,RR,10,10,0${nl}4,list,RR,10,10,1${nl}" "" \
  "$dir/body.csv" --explain 10 10 -2147483648 2147483647
case_ "explain: too few bounds" 2 "" "čtyři meze" --explain 1 2 3
case_ "explain: inverted" 2 "" "Chybně zadaný interval" --explain 10 5 0 1 "$dir/body.csv"
case_ "explain: a bound not a number" 2 "" "„x“" --explain 1 x 3 4 "$dir/body.csv"
case_ "explain: no file" 2 "" "--explain čeká právě jeden soubor bodů; není zadán žádný." --explain 0 1 0 1
case_ "explain: three bounds, the file taken for the fourth" 2 "" \
  "--explain čeká čtyři meze X1 X2 Y1 Y2 a za nimi soubor bodů; „$dir/body.csv“ není mez." \
  --explain 1 2 3 "$dir/body.csv"
case_ "explain: two files named" 2 "" "zadány jsou „$dir/body.csv“, „$dir/body.csv“" \
  --explain 0 1 0 1 "$dir/body.csv" "$dir/body.csv"
case_ "picture: three bounds of --query, the file taken for the fourth" 2 "" \
  "--query čeká čtyři meze X1 X2 Y1 Y2 a za nimi soubor bodů; „$dir/body.csv“ není mez." \
  --picture "$dir/e.png" --query 1 2 3 "$dir/body.csv"
case_ "picture: no file" 2 "" "--picture čeká právě jeden soubor bodů; není zadán žádný." \
  --picture "$dir/f.png"
case_ "explain: bad file" 2 "" "Řádek 3" --explain 0 1 0 1 "$dir/spatny.csv"
case_ "explain: a folder" 2 "" "je to složka" --explain 0 1 0 1 "$dir/slozka"
case_ "explain: with --query" 2 "" "nelze spojit" --explain 0 1 0 1 --query 0 1 0 1 "$dir/body.csv"
case_ "explain: with --count" 2 "" "nelze spojit s --count" --explain 0 1 0 1 --count "$dir/body.csv"
case_ "explain: with --order" 2 "" "nelze spojit s --order" --explain 0 1 0 1 --order y "$dir/body.csv"
case_ "explain: with --picture" 2 "" "nelze spojit" --explain 0 1 0 1 --picture a.png "$dir/body.csv"

case_ "picture: PNG" 0 "" "" --picture "$dir/a.png" "$dir/body.csv"
case_ "picture: SVG with a query" 0 "" "" --picture "$dir/a.SVG" --query 0 10 0 20 "$dir/body.csv"
case_ "picture: empty file" 0 "" "" --picture "$dir/prazdny.png" "$dir/prazdny.csv"
case_ "picture: another kind" 2 "" "musí končit .png nebo .svg" --picture "$dir/a.jpg" "$dir/body.csv"
case_ "picture: no name" 2 "" "Chybějící hodnota" "$dir/body.csv" --picture
case_ "picture: cannot be written" 1 "" "nelze zapsat" --picture "$dir/neni/a.png" "$dir/body.csv"
case_ "picture: inverted query" 2 "" "Chybně zadaný interval" --picture "$dir/b.png" --query 3 2 0 1 "$dir/body.csv"
case_ "picture: bad file" 2 "" "Řádek 3" --picture "$dir/c.png" "$dir/spatny.csv"
case_ "picture: with --check" 2 "" "nelze spojit s --check" --picture "$dir/d.png" --query 0 1 0 1 --check "$dir/body.csv"
for f in a.png a.SVG prazdny.png; do
  if [ -s "$dir/$f" ]; then echo "ok   picture written: $f"; else echo "FAIL picture not written: $f"; failed=1; fi
done
if head -c 8 "$dir/a.png" | od -An -tx1 | grep -q "89 50 4e 47" && grep -q "<svg" "$dir/a.SVG"; then
  echo "ok   picture kinds by the name's ending"
else
  echo "FAIL picture kinds"; failed=1
fi
for f in b.png c.png d.png e.png f.png neni; do
  if [ -e "$dir/$f" ]; then echo "FAIL a refused picture left $f"; failed=1; fi
done

# Random files against a scan.
for seme in 1 2 3 4 5 6 7 8 9 10 11 12; do
  awk -v s=$seme 'BEGIN { srand(s); n = int(rand() * 300); w = (s % 3 == 0) ? 2147483647 : 30;
    print "x,y"; for (i = 0; i < n; i++) {
      x = int(rand() * 2 * w) - w; y = int(rand() * 2 * w) - w;
      if (rand() < 0.05) x = -2147483648; if (rand() < 0.05) y = 2147483647;
      printf "%d,%d\n", x, y } }' > "$dir/r.csv"
  read -r x1 x2 y1 y2 < <(awk -v s=$seme 'BEGIN { srand(s * 7 + 1); w = (s % 3 == 0) ? 2147483647 : 30;
    a = int(rand() * 2 * w) - w; b = int(rand() * 2 * w) - w; c = int(rand() * 2 * w) - w; d = int(rand() * 2 * w) - w;
    if (a > b) { t = a; a = b; b = t } if (c > d) { t = c; c = d; d = t } printf "%d %d %d %d\n", a, b, c, d }')
  run --explain "$x1" "$x2" "$y1" "$y2" "$dir/r.csv" > "$dir/kroky.csv" 2>"$dir/err"; rc1=$?
  run --query "$x1" "$x2" "$y1" "$y2" --count "$dir/r.csv" > "$dir/pocet.csv" 2>>"$dir/err"; rc2=$?
  run --query "$x1" "$x2" "$y1" "$y2" --order none "$dir/r.csv" > "$dir/body.out" 2>>"$dir/err"; rc3=$?
  chyba=$(awk -F, -v x1="$x1" -v x2="$x2" -v y1="$y1" -v y2="$y2" -v pocet="$(tail -n 1 "$dir/pocet.csv" | cut -d, -f2)" '
    FILENAME == ARGV[1] { if (FNR > 1) { px[FNR] = $1; py[FNR] = $2; n = FNR } next }
    FILENAME == ARGV[2] { if (FNR > 1) { ox[FNR - 1] = $1; oy[FNR - 1] = $2; m = FNR - 1 } next }
    FNR == 1 { if ($0 != "krok,druh,uzel,x_od,x_do,pocet") { print "header " $0; exit } next }
    $2 == "rozdeleni" { ++rozdeleni }
    $2 == "podstrom" || $2 == "list" {
      if ($4 + 0 < x1 + 0 || $5 + 0 > x2 + 0) print "row " $1 " outside the x-range"
      sken = 0; for (i = 2; i <= n; i++) if (px[i] + 0 >= $4 + 0 && px[i] + 0 <= $5 + 0 && py[i] + 0 >= y1 + 0 && py[i] + 0 <= y2 + 0) ++sken
      if (sken != $6) print "row " $1 " gives " $6 ", a scan " sken
      for (j = 0; j < $6; j++) { k = ++vzato; if (ox[k] + 0 < $4 + 0 || ox[k] + 0 > $5 + 0) print "point " k " not in row " $1 }
      soucet += $6 }
    $2 != "podstrom" && $2 != "list" && $6 != 0 { print "row " $1 " of kind " $2 " gives points" }
    END { if (n > 1 && rozdeleni != 1) print rozdeleni " rows rozdeleni"
          if (soucet != pocet) print "counts add up to " soucet ", --count says " pocet
          if (vzato != m) print "rows take " vzato " points, --order none gives " m }' \
    "$dir/r.csv" "$dir/body.out" "$dir/kroky.csv")
  if [ $rc1 = 0 ] && [ $rc2 = 0 ] && [ $rc3 = 0 ] && [ -z "$chyba" ]; then
    echo "ok   explain against a scan, seed $seme ($x1 $x2 $y1 $y2)"
  else
    echo "FAIL explain against a scan, seed $seme ($x1 $x2 $y1 $y2): exit $rc1 $rc2 $rc3"
    echo "$chyba" | head -5; head -3 "$dir/err"
    failed=1
  fi
done

# The help names both.
if help=$(run --help) && [[ $help == *--explain* ]] && [[ $help == *--picture* ]]; then
  echo "ok   help"
else
  echo "FAIL help lacks --explain or --picture"; failed=1
fi
exit $failed
