#!/usr/bin/env bash
# Installs the build into a scratch DESTDIR under an unusual prefix and checks it as a desktop and a
# parent would meet it: every built asset and the desktop's files in their places, the installed
# game finding its assets by the install layout when started from another working directory, one
# clear message and status 1 when a copy of the game has no assets, and the desktop entry, the
# AppStream file and the manual page valid and carrying the game's version.
#
#   tests/install/install_test.sh BUILD_DIR
set -euo pipefail

build=$(cd "$1" && pwd)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/pn-install-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

prefix=/opt/pebblenest
DESTDIR="$scratch/root" cmake --install "$build" --prefix "$prefix" >"$scratch/install.log"
root=$scratch/root$prefix
id=org.pebblenest.PebbleNest

# --- the layout ---------------------------------------------------------------------
for f in games/pebblenest share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
  share/man/man6/pebblenest.6.gz share/icons/hicolor/scalable/apps/$id.svg \
  share/doc/pebblenest/copyright share/doc/pebblenest/changelog.gz; do
  [ -f "$root/$f" ] || fail "$f is not installed"
done
[ -x "$root/games/pebblenest" ] || fail "games/pebblenest is not executable"
# Fonts are Debian's: no copy of one among the assets.
! find "$root/share/pebblenest" -iname '*.ttf' -o -iname '*.otf' | grep -q . || fail "a font file is bundled"
for size in 48 64 128 256 512; do
  png=$root/share/icons/hicolor/${size}x${size}/apps/$id.png
  [ -f "$png" ] || fail "no ${size}x${size} icon"
  # The PNG's width and height (bytes 16 to 23) are the folder's size.
  got=$(od -An -tu1 -j16 -N8 "$png" | awk '{ printf "%d x %d", $3 * 256 + $4, $7 * 256 + $8 }')
  [ "$got" = "$size x $size" ] || fail "the ${size}x${size} icon is $got"
done
grep -q '<svg' "$root/share/icons/hicolor/scalable/apps/$id.svg" || fail "the scalable icon is no SVG"
! grep -q '{{' "$root/share/icons/hicolor/scalable/apps/$id.svg" || fail "the scalable icon has palette names left"
# Every file the asset pipeline makes, and nothing else.
diff <(LC_ALL=C sort "$build/asset-names.txt") <(cd "$root/share/pebblenest/assets" && find . -type f | sed 's|^\./||' | LC_ALL=C sort) \
  >"$scratch/assets.diff" || fail "installed assets differ from the built ones: $(head -5 "$scratch/assets.diff")"

# --- the installed game, started from elsewhere --------------------------------------
mkdir -p "$scratch/elsewhere"
cat >"$scratch/elsewhere/play.txt" <<'SCRIPT'
wait 3.5          # loading screen, then the main screen
tap 138 259       # the play button
wait 1.5
dump level.json
SCRIPT
(cd "$scratch/elsewhere" &&
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$root/games/pebblenest" --headless --strict-assets \
    --script play.txt --data-dir data >out.txt 2>&1) || fail "the installed game failed: $(cat "$scratch/elsewhere/out.txt")"
python3 - "$scratch/elsewhere/level.json" <<'PY' || fail "the installed game did not reach the level screen"
import json, sys
sys.exit(0 if json.load(open(sys.argv[1]))["scene"] == "LevelScreen" else 1)
PY

# Through a symbolic link elsewhere (as /usr/games links are) it still finds them from its own place.
mkdir -p "$scratch/links"
ln -s "$root/games/pebblenest" "$scratch/links/pebblenest"
(cd "$scratch/elsewhere" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$scratch/links/pebblenest" --headless \
  --strict-assets --run-for 1 --data-dir data >link.txt 2>&1) || fail "the game through a link: $(cat "$scratch/elsewhere/link.txt")"

# Told a directory without assets, it looks nowhere else.
mkdir -p "$scratch/empty"
status=0
(cd "$scratch/elsewhere" && "$root/games/pebblenest" --headless --assets "$scratch/empty" --run-for 1 >empty.txt 2>&1) ||
  status=$?
[ "$status" = 1 ] || fail "--assets naming a directory without assets exited with $status, not 1"
grep -qF "$scratch/empty" "$scratch/elsewhere/empty.txt" || fail "the message does not name the --assets directory"

# A copy of the game with no assets next to it or in a share/ beside it.
mkdir -p "$scratch/lonely/bin"
cp "$root/games/pebblenest" "$scratch/lonely/bin/"
status=0
(cd "$scratch/elsewhere" && "$scratch/lonely/bin/pebblenest" --headless --run-for 1 >lonely.txt 2>&1) || status=$?
[ "$status" = 1 ] || fail "a game without assets exited with $status, not 1"
[ "$(wc -l <"$scratch/elsewhere/lonely.txt")" = 1 ] || fail "more than one line for missing assets: $(cat "$scratch/elsewhere/lonely.txt")"
for place in "$scratch/lonely/bin/assets" "$scratch/lonely/share/pebblenest/assets"; do
  grep -qF "$place" "$scratch/elsewhere/lonely.txt" || fail "the message does not name $place: $(cat "$scratch/elsewhere/lonely.txt")"
done

# --- the desktop's files ---------------------------------------------------------------
entry=$root/share/applications/$id.desktop
# Not even a hint: a hint is how the validator says a menu would file the game in the wrong place.
validation=$(desktop-file-validate "$entry" 2>&1) || fail "desktop entry: $validation"
[ -z "$validation" ] || fail "desktop entry: $validation"
for line in "Type=Application" "Name=PebbleNest" "Icon=$id" "Exec=pebblenest" "Terminal=false" \
  "Categories=Game;KidsGame;"; do
  grep -qxF "$line" "$entry" || fail "the desktop entry has no line $line"
done
grep -q '^Comment=.' "$entry" && grep -q '^Keywords=.' "$entry" || fail "the desktop entry has no Comment or Keywords"
appstreamcli validate --no-net "$root/share/metainfo/$id.metainfo.xml" >"$scratch/appstream.txt" 2>&1 ||
  fail "AppStream file: $(cat "$scratch/appstream.txt")"
man_warnings=$(gzip -dc "$root/share/man/man6/pebblenest.6.gz" | LC_ALL=C.UTF-8 groff -man -ww -z -K utf8 2>&1)
[ -z "$man_warnings" ] || fail "manual page: $man_warnings"

version=$("$root/games/pebblenest" --version | awk '{ print $2 }')
[ -n "$version" ] || fail "--version printed no version"
release=$(grep -o '<release version="[^"]*"' "$root/share/metainfo/$id.metainfo.xml" | head -1 | cut -d'"' -f2)
[ "$release" = "$version" ] || fail "the AppStream file's newest release is $release, the game is $version"
gzip -dc "$root/share/man/man6/pebblenest.6.gz" | grep -q "^\.TH PEBBLENEST 6 \"[^\"]*\" \"PebbleNest $version\"" ||
  fail "the manual page is not of version $version"
"$root/games/pebblenest" --help | grep -q -- "--assets=DIR" || fail "--help does not describe the options"

gzip -dc "$root/share/doc/pebblenest/changelog.gz" | head -1 | grep -q "^pebblenest ($version) " ||
  fail "the changelog's newest entry is not of version $version"

# --- translations ----------------------------------------------------------------------
# Every language of po/LINGUAS in the desktop entry and the AppStream file, and every .po file
# up to date with the texts it translates (a changed English text leaves no stale translation).
src=$(cd "$(dirname "$0")/../.." && pwd)/dist/linux
langs=$(grep -v '^#' "$src/po/LINGUAS")
for lang in $langs; do
  grep -q "^Comment\[$lang\]=." "$entry" || fail "the desktop entry has no Comment in $lang"
  grep -q "<summary xml:lang=\"$lang\">" "$root/share/metainfo/$id.metainfo.xml" ||
    fail "the AppStream file has no summary in $lang"
  msgcmp --use-untranslated "$src/po/$lang.po" "$src/po/pebblenest.pot" 2>"$scratch/msgcmp.txt" ||
    fail "po/$lang.po: $(cat "$scratch/msgcmp.txt")"
  msgfmt --check -o /dev/null "$src/po/$lang.po" 2>"$scratch/msgfmt.txt" || fail "po/$lang.po: $(cat "$scratch/msgfmt.txt")"
done
xgettext --from-code=UTF-8 --no-wrap -L Desktop -o "$scratch/part-desktop.pot" "$src/$id.desktop"
xgettext --from-code=UTF-8 --no-wrap -o "$scratch/part-metainfo.pot" "$src/$id.metainfo.xml"
msgcat --no-wrap --no-location "$scratch"/part-*.pot -o "$scratch/now.pot"
diff <(grep '^msgid' "$scratch/now.pot" | sort) <(grep '^msgid' "$src/po/pebblenest.pot" | sort) >"$scratch/pot.diff" ||
  fail "po/pebblenest.pot is not the texts of today's desktop entry and AppStream file: $(cat "$scratch/pot.diff")"

echo "install test: every check passed"
