#!/usr/bin/env bash
# Many rectangles over one build (--queries), counts (--count) and the check (--check): a table of
# good and bad inputs with the exit status each must give, and on random points and rectangles
# every answer compared with a scan made here by awk, in each order.
#   davky_test.sh PROGRAM
set -uo pipefail
program=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failed=0
export DISPLAY= QT_QPA_PLATFORM=xcb # no display: a query that made a window would fail

printf 'x,y\n5,17\n-3,0\n1,1\n10,2\n1,1\n' > "$dir/body.csv"
printf 'x1,x2,y1,y2\n0,10,0,20\n\n-5;1;-1;1\r\n100 200 0 1\n' > "$dir/obdelniky.csv"
printf '0,10,0,20\n5,4,0,1\n' > "$dir/obraceny.csv"
printf '0,10,0,20\n0,1,2\n' > "$dir/kratky.csv"
printf 'x,y\n1,2\nfoo\n' > "$dir/spatne_body.csv"
printf 'x,y\n3,4\n' > "$dir/bod.csv"
printf '0,1,0,1\n0,5,0,5\n-9,9,-9,9\n3,3,4,4\n' > "$dir/ctyri.csv"
printf '0,1,0,1\n0,3000000000,0,1\n' > "$dir/mimo.csv"
: > "$dir/prazdne.csv"

# case NAME STATUS STDERR_MUST_CONTAIN EXPECTED_STDOUT [STDIN_FILE|zavreny] -- ARGS...
# (zavreny: standard input closed)
case_() {
  local name=$1 status=$2 need=$3 expected=$4 vstup=/dev/null
  shift 4
  if [ "$1" != -- ]; then vstup=$1; shift; fi
  shift
  local out rc err
  if [ "$vstup" = zavreny ]; then
    out=$(timeout 60 "$program" "$@" <&- 2>"$dir/err"; echo "rc=$?")
  else
    out=$(timeout 60 "$program" "$@" <"$vstup" 2>"$dir/err"; echo "rc=$?")
  fi
  rc=${out##*rc=}
  out=${out%rc=*}
  err=$(cat "$dir/err")
  if [ "$rc" = "$status" ] && [ "$out" = "$expected" ] && [[ $err == *"$need"* ]] &&
     { [ "$status" = 0 ] || [ -n "$err" ]; }; then
    echo "ok   $name"
  else
    echo "FAIL $name: exit $rc (expected $status)"
    echo "  stdout: $(printf '%q' "$out")"
    echo "  expected: $(printf '%q' "$expected")"
    echo "  stderr: $err (must contain: $need)"
    failed=1
  fi
}

nl=$'\n'
ok="rangetree: Ověřeno: shodné s prohledáním všech 5 bodů"
case_ "queries, order x" 0 "" "dotaz,x,y${nl}2,1,1${nl}2,1,1${nl}2,5,17${nl}2,10,2${nl}4,-3,0${nl}4,1,1${nl}4,1,1${nl}" \
  -- --queries "$dir/obdelniky.csv" "$dir/body.csv"
case_ "queries, order y" 0 "" "dotaz,x,y${nl}2,1,1${nl}2,1,1${nl}2,10,2${nl}2,5,17${nl}4,-3,0${nl}4,1,1${nl}4,1,1${nl}" \
  -- --queries "$dir/obdelniky.csv" --order y "$dir/body.csv"
case_ "queries from standard input" 0 "" "dotaz,x,y${nl}2,1,1${nl}2,1,1${nl}2,5,17${nl}2,10,2${nl}4,-3,0${nl}4,1,1${nl}4,1,1${nl}" \
  "$dir/obdelniky.csv" -- --queries - "$dir/body.csv"
case_ "no rectangles" 0 "" "dotaz,x,y${nl}" -- --queries "$dir/prazdne.csv" "$dir/body.csv"
case_ "counts" 0 "" "dotaz,pocet${nl}2,4${nl}4,3${nl}5,0${nl}" -- --queries "$dir/obdelniky.csv" --count "$dir/body.csv"
case_ "count of one query" 0 "" "dotaz,pocet${nl}1,4${nl}" -- --query 0 10 0 20 --count "$dir/body.csv"
case_ "check of many" 0 "$ok (3 obdélníky)" "dotaz,pocet${nl}2,4${nl}4,3${nl}5,0${nl}" \
  -- --queries "$dir/obdelniky.csv" --count --check "$dir/body.csv"
case_ "check of one" 0 "$ok (1 obdélník)" "x,y${nl}1,1${nl}1,1${nl}5,17${nl}10,2${nl}" \
  -- --check --query 0 10 0 20 "$dir/body.csv"
case_ "check over no points" 0 "všech 0 bodů" "dotaz,x,y${nl}" -- --queries "$dir/obdelniky.csv" --check "$dir/prazdne.csv"
case_ "inverted rectangle names its line" 2 "Řádek 2" "" -- --queries "$dir/obraceny.csv" "$dir/body.csv"
case_ "check over one point" 0 "rangetree: Ověřeno: shodné s prohledáním 1 bodu (1 obdélník)" "dotaz,pocet${nl}1,1${nl}" \
  -- --check --count --query 0 5 0 5 "$dir/bod.csv"
case_ "check of four rectangles" 0 "s prohledáním všech 5 bodů (4 obdélníky)" "dotaz,pocet${nl}1,2${nl}2,2${nl}3,3${nl}4,0${nl}" \
  -- --check --count --queries "$dir/ctyri.csv" "$dir/body.csv"
case_ "inverted rectangle, the window's wording" 2 "Řádek 2 („5,4,0,1“) je obdélník, který nelze hledat:${nl}Chybně zadaný interval vyhledávání" "" \
  -- --queries "$dir/obraceny.csv" "$dir/body.csv"
case_ "a bound past the range names the range" 2 "Řádek 2 („0,3000000000,0,1“) obsahuje hodnotu mimo rozsah celých čísel" "" \
  -- --queries "$dir/mimo.csv" "$dir/body.csv"
case_ "standard input closed" 2 "Obdélníky ze standardního vstupu nelze přečíst: standardní vstup je zavřený." "" \
  zavreny -- --queries - "$dir/body.csv"
case_ "endless rectangles" 2 "Soubor obdélníků „/dev/zero“:${nl}Řádek 1 („" "" -- --queries /dev/zero "$dir/body.csv"
case_ "endless rectangles on standard input" 2 "příliš dlouhý" "" /dev/zero -- --queries - "$dir/body.csv"
case_ "short line names its line" 2 "Řádek 2" "" -- --queries "$dir/kratky.csv" "$dir/body.csv"
case_ "bad line on standard input" 2 "standardního vstupu" "" "$dir/kratky.csv" -- --queries - "$dir/body.csv"
case_ "no rectangle file" 2 "nelze otevřít" "" -- --queries "$dir/neni.csv" "$dir/body.csv"
case_ "bad point file" 2 "Řádek 3" "" -- --queries "$dir/obdelniky.csv" "$dir/spatne_body.csv"
case_ "query and queries" 2 "nelze spojit" "" -- --query 0 1 0 1 --queries "$dir/obdelniky.csv" "$dir/body.csv"
case_ "count alone" 2 "patří k --query" "" -- --count "$dir/body.csv"
case_ "check alone" 2 "patří k --query" "" -- --check "$dir/body.csv"
case_ "queries without a value" 2 "queries" "" -- "$dir/body.csv" --queries
case_ "queries without points" 2 "soubor bodů" "" -- --queries "$dir/obdelniky.csv"
case_ "bad order" 2 "--order" "" -- --queries "$dir/obdelniky.csv" --order z "$dir/body.csv"

# Endless input is refused within seconds and a few megabytes: GNU time's peak resident size.
if [ -x /usr/bin/time ]; then
  for args in "--queries /dev/zero $dir/body.csv" "--query 0 1 0 1 /dev/zero"; do
    # shellcheck disable=SC2086 # the words of $args are the arguments
    /usr/bin/time -f %M -o "$dir/pamet" timeout 5 "$program" $args >/dev/null 2>"$dir/err"
    rc=$?
    kib=$(tail -1 "$dir/pamet")
    if [ $rc = 2 ] && [ "$kib" -lt 300000 ] && grep -q "příliš dlouhý" "$dir/err"; then
      echo "ok   endless input refused early: $args"
    else
      echo "FAIL endless input refused early: $args: exit $rc, $kib KiB: $(cat "$dir/err")"
      failed=1
    fi
  done
  # Endless lines that are neither points nor rectangles: refused at their first line (a blank
  # one passed over) as soon as the first lines are in, not once the memory is full.
  for args in "--queries /dev/urandom $dir/body.csv" "--query 0 1 0 1 /dev/urandom"; do
    # shellcheck disable=SC2086 # the words of $args are the arguments
    /usr/bin/time -f %M -o "$dir/pamet" timeout 5 "$program" $args >/dev/null 2>"$dir/err"
    rc=$?
    kib=$(tail -1 "$dir/pamet")
    if [ $rc = 2 ] && [ "$kib" -lt 300000 ] && grep -q "„/dev/urandom“:" "$dir/err" &&
      grep -q "^Řádek [0-9]* („" "$dir/err"; then
      echo "ok   endless nonsense refused early: $args"
    else
      echo "FAIL endless nonsense refused early: $args: exit $rc, $kib KiB: $(cat "$dir/err")"
      failed=1
    fi
  done
fi

# Endless good rectangles on standard input under a small address-space limit: refused once they
# outgrow it, the message's verb in agreement with its plural subject. A build whose sanitizers
# cannot start under the limit skips it.
if (ulimit -v 600000 && "$program" --version) >/dev/null 2>&1; then
  (ulimit -v 600000 && yes 0,1,0,1 | timeout 60 "$program" --queries - "$dir/body.csv") \
    >/dev/null 2>"$dir/err"
  rc=$?
  if [ $rc = 1 ] &&
    grep -q "^rangetree: Obdélníky ze standardního vstupu se nevejdou do paměti (přečteno" "$dir/err"; then
    echo "ok   endless rectangles outgrow the memory"
  else
    echo "FAIL endless rectangles outgrow the memory: exit $rc: $(cat "$dir/err")"
    failed=1
  fi
else
  echo "skip endless rectangles outgrow the memory (no start under the limit)"
fi

# Random points with many repeats and random rectangles, every answer against awk's scan.
awk 'BEGIN { srand(7); print "x,y"; for (i = 0; i < 3000; i++) print int(rand() * 60) - 10 "," int(rand() * 60) - 10 }' \
  > "$dir/nahodne.csv"
awk 'BEGIN { srand(8); print "x1,x2,y1,y2"; for (i = 0; i < 300; i++) {
  x = int(rand() * 70) - 15; y = int(rand() * 70) - 15;
  print x "," x + int(rand() * 25) "," y "," y + int(rand() * 25) } }' > "$dir/nahodne_obd.csv"
# For each rectangle (its line number), the points inside it as "line,x,y", sorted by (x, y) or
# (y, x): the order of --order x and --order y.
sken() {
  awk -F, 'NR == FNR { if (FNR > 1) { x[FNR] = $1; y[FNR] = $2; n = FNR } next }
           FNR > 1 { for (i = 2; i <= n; i++)
                       if (x[i] >= $1 && x[i] <= $2 && y[i] >= $3 && y[i] <= $4) print FNR "," x[i] "," y[i] }' \
    "$dir/nahodne.csv" "$dir/nahodne_obd.csv"
}
sken | sort -t, -k1,1n -k2,2n -k3,3n > "$dir/ocekavano_x"
sken | sort -t, -k1,1n -k3,3n -k2,2n > "$dir/ocekavano_y"
sken | cut -d, -f1 | uniq -c | awk '{ print $2 "," $1 }' > "$dir/pocty"
for poradi in x y; do
  if "$program" --queries "$dir/nahodne_obd.csv" --order $poradi --check "$dir/nahodne.csv" \
       >"$dir/dostal" 2>"$dir/err" && [ "$(head -1 "$dir/dostal")" = dotaz,x,y ] &&
     tail -n +2 "$dir/dostal" | cmp -s - "$dir/ocekavano_$poradi" &&
     grep -q "^rangetree: Ověřeno: shodné s prohledáním všech 3000 bodů (300 obdélníků)$" "$dir/err"; then
    echo "ok   random rectangles against a scan, order $poradi"
  else
    echo "FAIL random rectangles against a scan, order $poradi: $(cat "$dir/err")"
    failed=1
  fi
done
# Unsorted: the same points of each rectangle, as a multiset.
if "$program" --queries "$dir/nahodne_obd.csv" --order none "$dir/nahodne.csv" >"$dir/dostal" &&
   tail -n +2 "$dir/dostal" | sort -t, -k1,1n -k2,2n -k3,3n | cmp -s - "$dir/ocekavano_x"; then
  echo "ok   random rectangles against a scan, unsorted"
else
  echo "FAIL random rectangles against a scan, unsorted"
  failed=1
fi
# Counts: every rectangle with a count, those with none at 0.
if "$program" --queries "$dir/nahodne_obd.csv" --count "$dir/nahodne.csv" >"$dir/dostal" &&
   [ "$(tail -n +2 "$dir/dostal" | wc -l)" = 300 ] &&
   tail -n +2 "$dir/dostal" | grep -v ',0$' | cmp -s - "$dir/pocty"; then
  echo "ok   random counts against a scan"
else
  echo "FAIL random counts against a scan"
  failed=1
fi
exit $failed
