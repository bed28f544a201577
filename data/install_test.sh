#!/usr/bin/env bash
# The installed program, as a user gets it: installs the build into a fresh prefix, checks every
# file where the desktop looks for it with the distribution's validators, renders the manual page
# and runs the installed program, not the one in the build tree.
#   install_test.sh CMAKE BUILD_DIR APP_ID VERSION
set -uo pipefail
cmake=$1 build=$2 id=$3 version=$4
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
failed=0

fail() {
  echo "FAIL $*"
  failed=1
}
ok() { echo "ok   $*"; }

if ! "$cmake" --install "$build" --prefix "$prefix" >"$prefix.log" 2>&1; then
  cat "$prefix.log"
  rm -f "$prefix.log"
  fail "cmake --install"
  exit 1
fi
rm -f "$prefix.log"

program=$prefix/bin/rangetree
desktop=$prefix/share/applications/$id.desktop
icon=$prefix/share/icons/hicolor/scalable/apps/$id.svg
metainfo=$prefix/share/metainfo/$id.metainfo.xml
manual=$prefix/share/man/man1/rangetree.1

for f in "$program" "$desktop" "$icon" "$metainfo" "$manual"; do
  [ -f "$f" ] && ok "installed ${f#"$prefix"/}" || fail "missing ${f#"$prefix"/}"
done
[ -x "$program" ] || fail "bin/rangetree is not executable"

# Hints (two main categories) are fine; errors fail.
if out=$(desktop-file-validate "$desktop" 2>&1); then
  ok "desktop-file-validate"
else
  fail "desktop-file-validate: $out"
fi
# The entry must name what was installed: the icon by its file's name, a program in bin/.
grep -qx "Icon=$id" "$desktop" || fail "the desktop entry's Icon is not $id"
grep -qx "TryExec=rangetree" "$desktop" || fail "the desktop entry's TryExec is not rangetree"

# Pedantic remarks are fine; errors and warnings fail. validate-tree also checks that the
# launchable names the installed desktop entry.
if out=$(appstreamcli validate --no-net "$metainfo" 2>&1) &&
  out2=$(appstreamcli validate-tree --no-net "$prefix" 2>&1); then
  ok "appstreamcli validate"
else
  fail "appstreamcli validate: $out ${out2-}"
fi

if python3 -c 'import sys, xml.etree.ElementTree as E; r = E.parse(sys.argv[1]).getroot(); sys.exit(r.tag != "{http://www.w3.org/2000/svg}svg")' "$icon"; then
  ok "the icon is an SVG document"
else
  fail "the icon is not an SVG document"
fi

# The page is Czech: rendered in a UTF-8 locale, with every groff warning on.
page=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -P cat --warnings -l "$manual" 2>"$prefix/man.err")
if [ -s "$prefix/man.err" ]; then
  fail "man warns: $(cat "$prefix/man.err")"
elif [[ $page != *"ROZSAH_VLAKNA"* || $page != *"--queries"* || $page != *"NÁVRATOVÝ KÓD"* ]]; then
  fail "the manual page lacks a section: $page"
else
  ok "man -l rangetree.1"
fi

out=$(QT_QPA_PLATFORM=offscreen timeout 60 "$program" --version 2>&1)
if [ "$out" = "rangetree $version" ]; then
  ok "installed rangetree --version"
else
  fail "installed rangetree --version: $out"
fi

exit $failed
