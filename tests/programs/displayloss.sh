#!/usr/bin/env bash
# The game under an X server of its own: once it is loaded the server is killed, and the game
# must end with status 1 within a bound, its three user files written; a second run from those
# files writes them back unchanged.
# Usage: displayloss.sh GAME
set -uo pipefail
game=$1
# A hang detector, not a speed goal: writing three small files takes far less.
end_bound=20
start_bound=120

work=$(mktemp -d)
server=0 player=0
cleanup() {
  [ "$player" -gt 0 ] && kill -KILL "$player" 2>/dev/null
  [ "$server" -gt 0 ] && kill -KILL "$server" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "displayloss: $*" >&2; cat "$work/game.log" >&2 2>/dev/null; exit 1; }

# One run of the game on its own X server, killed once the game has loaded.
run_until_display_lost() {
  # Xvfb picks a free display itself and writes its number once it accepts clients.
  rm -f "$work/display" "$work/game.log"
  mkfifo "$work/display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
  server=$!
  read -r -t "$start_bound" number <"$work/display" || fail "the X server did not start"

  DISPLAY=":$number" XDG_DATA_HOME="$work/data" SDL_AUDIODRIVER=dummy "$game" >"$work/game.log" 2>&1 &
  player=$!

  # The game logs "Loaded" once every file is read and its window shows.
  local deadline=$((SECONDS + start_bound))
  until grep -qs '^Loaded$' "$work/game.log"; do
    kill -0 "$player" 2>/dev/null || fail "the game ended before it was loaded"
    [ "$SECONDS" -lt "$deadline" ] || fail "the game did not load"
    sleep 0.1
  done
  DISPLAY=":$number" xwininfo -name "Canopy Cash" >/dev/null || fail "the game shows no window"

  kill -KILL "$server"
  wait "$server" 2>/dev/null
  server=0

  deadline=$((SECONDS + end_bound))
  while kill -0 "$player" 2>/dev/null; do
    [ "$SECONDS" -lt "$deadline" ] || fail "the game still runs ${end_bound}s after the display went away"
    sleep 0.1
  done
  wait "$player"
  local status=$?
  player=0
  [ "$status" -eq 1 ] || fail "the game ended with status $status, not 1"
}

files=(options.xml scores.xml gamedata.dat)
mkdir "$work/data"
run_until_display_lost
for name in "${files[@]}"; do
  [ -s "$work/data/Canopy Cash/$name" ] || fail "$name was not written"
done
cp -r "$work/data/Canopy Cash" "$work/first"

# A second run reads those files, so it writes back what it read, not the first run's defaults.
run_until_display_lost
for name in "${files[@]}"; do
  cmp -s "$work/first/$name" "$work/data/Canopy Cash/$name" || fail "$name changed in a run that played nothing"
done
echo "displayloss: the game ended with status 1 and wrote its files, twice"
