#!/usr/bin/env bash
# A play in the real window, under Xvfb with a window manager (openbox), driven with xdotool as a
# parent would: the settings opened and closed, a stroke across the baby, the window minimised and brought back, Escape twice, then Alt+F4, which must not quit but
# open the exit dialog, then its green tick. The play is recorded with --record; the recording,
# replayed by the headless driver, must give the very same trace, line for line (frames, times,
# sounds, host calls, the exit). The settings start the same for both (fresh data directories).
#
#   tests/window/record_replay_test.sh BUILD_DIR
set -euo pipefail

build=$(cd "$1" && pwd)
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
for tool in xvfb-run openbox xdotool python3; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/deps)"
done
work=$(mktemp -d "${TMPDIR:-/tmp}/pn-record-XXXXXX")
# A sanitizer build reports what the system's libraries keep to the end (D-Bus); ours still count.
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")" && pwd)/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
trap 'rm -rf "$work"' EXIT

cat >"$work/play.sh" <<'PLAY'
#!/usr/bin/env bash
set -euo pipefail
cd "$1"
openbox >openbox.log 2>&1 &
wm=$!
sleep 0.5
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$1/config" "$2" --windowed --record=rec.txt \
  --trace=window.jsonl --seed=7 --data-dir="$1/window-data" >game.log 2>&1 &
game=$!
wid=$(timeout 20 xdotool search --sync --pid "$game" --name '^PebbleNest$' | head -1)
eval "$(xdotool getwindowgeometry --shell "$wid")"
# A design point (640 x 1136, origin bottom left) on the screen.
click() {
  xdotool mousemove "$(python3 -c "print(round($X + $1 * $WIDTH / 640))")" \
    "$(python3 -c "print(round($Y + (1136 - $2) * $HEIGHT / 1136))")" click 1
}
# The loading screen, then the title screen (a busy machine's frames may run behind the clock).
for _ in $(seq 300); do grep -q '"name":"MainScreen"' window.jsonl 2>/dev/null && break; sleep 0.1; done
sleep 1.5
click 68 950       # the settings button
sleep 1.2
click 561 600      # the popup's close button
sleep 1.2
# A stroke across the baby: a press, moves faster than the frames (merged while recording), a release.
at() { echo "$(python3 -c "print(round($X + $1 * $WIDTH / 640), round($Y + (1136 - $2) * $HEIGHT / 1136))")"; }
xdotool mousemove $(at 250 600) mousedown 1
for x in 270 290 310 330 350 370 390 410 430; do xdotool mousemove $(at "$x" 620); done
sleep 0.3
xdotool mousemove $(at 450 640) mouseup 1
sleep 1
xdotool windowminimize "$wid" # away to the background,
sleep 0.6
xdotool windowactivate "$wid" # and back
sleep 1
xdotool key Escape # the exit dialog opens
sleep 0.6
xdotool key Escape # and closes
sleep 0.6
xdotool key alt+F4 # the window manager's close: the dialog again, no quitting
sleep 1
kill -0 "$game" || { echo "Alt+F4 ended the game" >&2; exit 3; }
click 192 255      # the green tick
for _ in $(seq 50); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$game" 2>/dev/null; then
  kill "$game"
  echo "the green tick did not end the game" >&2
  exit 4
fi
wait "$game"
kill "$wm" 2>/dev/null || true
PLAY
chmod +x "$work/play.sh"
xvfb-run -a -s '-screen 0 720x1280x24' "$work/play.sh" "$work" "$build/pebblenest" ||
  fail "the window play: $(cat "$work/game.log" 2>/dev/null | tail -5)"

rec=$work/rec.txt
[ -s "$rec" ] || fail "no recording was written"
[ "$(grep -c '^key back$' "$rec")" = 3 ] || fail "the recording has not the three back keys (two Escapes, Alt+F4): $(cat "$rec")"
grep -q '^down ' "$rec" || fail "the recording has no touch: $(cat "$rec")"
grep -q '^move ' "$rec" || fail "the recording has no move: $(cat "$rec")"
grep -q '^background$' "$rec" && grep -q '^foreground$' "$rec" ||
  fail "the recording has no background and foreground: $(cat "$rec")"
replay=$(sed -n 's/^# pebblenest --headless \(.*\) --script=FILE$/\1/p' "$rec")
[ -n "$replay" ] || fail "the recording does not say how to replay it: $(head -3 "$rec")"
# shellcheck disable=SC2086
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$build/pebblenest" --headless $replay --script="$rec" \
  --trace="$work/headless.jsonl" --data-dir="$work/headless-data" >"$work/replay.log" 2>&1 ||
  fail "the replay failed: $(cat "$work/replay.log")"
grep -q '"ev":"exit"' "$work/window.jsonl" || fail "the window's trace has no exit"
diff "$work/window.jsonl" "$work/headless.jsonl" >"$work/trace.diff" ||
  fail "the replay's trace differs from the window's ($(wc -l <"$work/trace.diff") lines): $(head -20 "$work/trace.diff")"
echo "record and replay: $(wc -l <"$work/window.jsonl") trace lines alike, $(grep -vc '^#' "$rec") script lines"
