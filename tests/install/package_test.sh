#!/usr/bin/env bash
# Builds the Debian package from a build tree and holds it to Debian's own checks: lintian must
# report no error and no warning (its informational notes are printed, not failed on). Also what a
# parent installing it meets: the program in /usr/games, the fonts from Debian's font packages as
# dependencies and not as copies, the translated desktop entry.
#
#   tests/install/package_test.sh BUILD_DIR
set -euo pipefail

build=$(cd "$1" && pwd)
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
command -v lintian >/dev/null || fail "lintian is not installed (scripts/deps)"

(cd "$build" && cpack -G DEB >"$build/cpack.log" 2>&1) || fail "cpack: $(tail -5 "$build/cpack.log")"
deb=$(ls -t "$build"/pebblenest_*.deb | head -1)
[ -f "$deb" ] || fail "cpack made no package"

contents=$(dpkg-deb --contents "$deb")
grep -q ' ./usr/games/pebblenest$' <<<"$contents" || fail "the program is not /usr/games/pebblenest"
! grep -qiE '\.(ttf|otf)$' <<<"$contents" || fail "the package carries a font file"
depends=$(dpkg-deb --field "$deb" Depends)
for font in fonts-comfortaa fonts-comic-neue fonts-dseg; do
  grep -q "$font" <<<"$depends" || fail "the package does not depend on $font: $depends"
done
dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/share/applications/org.pebblenest.PebbleNest.desktop |
  grep -q '^Comment\[de\]=' || fail "the packaged desktop entry has no translations"

report=$build/lintian.txt
lintian --display-info --tag-display-limit 0 "$deb" >"$report" 2>&1 || true
cat "$report"
if grep -qE '^[EW]: ' "$report"; then
  fail "lintian: $(grep -cE '^E: ' "$report") errors, $(grep -cE '^W: ' "$report") warnings (see above)"
fi
echo "package test: lintian reports no error and no warning ($(grep -c '^I: ' "$report" || true) notes)"
