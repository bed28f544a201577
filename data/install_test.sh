#!/usr/bin/env bash
# The installed program, as a user gets it: installs the build into a fresh prefix, checks every
# file where the desktop looks for it with the distribution's validators, renders the manual page
# and runs the installed program, not the one in the build tree; then makes the Debian package
# and checks what Debian's policy asks of it.
#   install_test.sh CMAKE BUILD_DIR APP_ID VERSION [CPACK]
set -uo pipefail
cmake=$1 build=$2 id=$3 version=$4 cpack=${5-}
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
manual=$prefix/share/man/man1/rangetree.1.gz
copyright=$prefix/share/doc/rangetree/copyright
changelog=$prefix/share/doc/rangetree/changelog.gz

for f in "$program" "$desktop" "$icon" "$metainfo" "$manual" "$copyright" "$changelog"; do
  [ -f "$f" ] && ok "installed ${f#"$prefix"/}" || fail "missing ${f#"$prefix"/}"
done
[ -x "$program" ] || fail "bin/rangetree is not executable"

# Errors fail, and so does the hint of more than one main category (a menu would list the
# program twice); other hints are fine.
if ! out=$(desktop-file-validate "$desktop" 2>&1); then
  fail "desktop-file-validate: $out"
elif [[ $out == *"main categor"* ]]; then
  fail "desktop-file-validate: $out"
else
  ok "desktop-file-validate"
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

# The page compressed as Debian's policy asks (gzip -9n: no name, no time in the header), and
# only compressed.
[ -e "$prefix/share/man/man1/rangetree.1" ] && fail "the manual page is installed uncompressed"
if ! gzip -t "$manual" 2>/dev/null; then
  fail "rangetree.1.gz is not gzip"
else
  # The header's flags (byte 3) without FNAME (8), and its time (bytes 4-7) zero.
  read -r -a hlavicka <<<"$(od -An -tu1 -N8 "$manual")"
  if ((hlavicka[3] & 8)) || ((hlavicka[4] + hlavicka[5] + hlavicka[6] + hlavicka[7] != 0)); then
    fail "rangetree.1.gz keeps a name or a time (not gzip -n)"
  else
    ok "rangetree.1.gz as gzip -9n makes it"
  fi
fi

# A native package's changelog, compressed as the page is, its newest entry this version's.
if gzip -t "$changelog" 2>/dev/null &&
  zcat "$changelog" | head -n1 | grep -q "^rangetree ($version) " &&
  zcat "$changelog" | grep -q '^ -- .* <.*>  [A-Z][a-z][a-z], [0-9]'; then
  ok "share/doc/rangetree/changelog.gz names version $version"
else
  fail "share/doc/rangetree/changelog.gz: $(zcat "$changelog" 2>&1 | head -n 3)"
fi

# The machine-readable copyright format: its header, and every file covered.
if head -n1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' &&
  grep -qx 'Files: \*' "$copyright" && grep -q '^Copyright: ' "$copyright" &&
  grep -q '^License: ' "$copyright"; then
  ok "share/doc/rangetree/copyright is machine-readable"
else
  fail "share/doc/rangetree/copyright: $(cat "$copyright")"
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

# The Debian package of the same files.
if [ -n "$cpack" ] && command -v dpkg-deb >/dev/null; then
  if ! "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$prefix/deb" >"$prefix/cpack.log" 2>&1; then
    fail "cpack -G DEB: $(tail -n 20 "$prefix/cpack.log")"
  else
    deb=$(find "$prefix/deb" -maxdepth 1 -name '*.deb' | head -n1)
    obsah=$(dpkg-deb -c "$deb" | awk '{print $NF}')
    for f in ./usr/bin/rangetree ./usr/share/doc/rangetree/copyright \
      ./usr/share/doc/rangetree/changelog.gz ./usr/share/man/man1/rangetree.1.gz ./usr/share/applications/$id.desktop; do
      grep -qxF "$f" <<<"$obsah" && ok "the package holds $f" || fail "the package lacks $f"
    done
    grep -qxF ./usr/share/man/man1/rangetree.1 <<<"$obsah" &&
      fail "the package holds the manual page uncompressed"
    doporuceni=$(dpkg-deb -f "$deb" Recommends)
    if [[ $doporuceni == *qt6-translations-l10n* ]]; then
      ok "the package recommends qt6-translations-l10n"
    else
      fail "the package's Recommends: $doporuceni"
    fi
    # The long description as dpkg and the package tools show it: no line wider than 80.
    siroke=$(dpkg-deb -f "$deb" Description | awk 'length > 80')
    [ -z "$siroke" ] && ok "the description's lines fit 80 columns" ||
      fail "the description's lines wider than 80: $siroke"
    # Debian's own checker, where it is installed: no error and no warning.
    if command -v lintian >/dev/null; then
      nalezy=$(lintian "$deb" 2>/dev/null | grep -E '^[EW]: ')
      [ -z "$nalezy" ] && ok "lintian: no error, no warning" || fail "lintian: $nalezy"
    fi
  fi
else
  echo "skip the Debian package (no cpack or dpkg-deb)"
fi

exit $failed
