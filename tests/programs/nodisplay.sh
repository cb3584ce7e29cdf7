#!/usr/bin/env bash
# The game started where no X display can be opened: it says so and ends with a failure status
# instead of running on unseen, and leaves the player's files as they were.
# Usage: nodisplay.sh GAME
set -uo pipefail
game=$1
# A hang detector, not a speed goal: a start that fails ends at once.
bound=60

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "nodisplay: $*" >&2; cat "$work/game.log" >&2 2>/dev/null; exit 1; }

mkdir -p "$work/data/Canopy Cash"
options='<player name="Kept" reels="6" sound="10" music="20" autoplayTimer="20" fullScreen="1"/>'
echo "$options" >"$work/data/Canopy Cash/options.xml"

env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_DATA_HOME="$work/data" SDL_AUDIODRIVER=dummy \
  timeout "$bound" "$game" >"$work/game.log" 2>&1
status=$?
[ "$status" -ne 124 ] || fail "the game still ran ${bound}s after it found no display"
[ "$status" -ne 0 ] || fail "the game ended with status 0 without a display"
grep -q "cannot open the game window" "$work/game.log" || fail "the game did not say why it ended"
[ "$(cat "$work/data/Canopy Cash/options.xml")" = "$options" ] || fail "the options file changed"
echo "nodisplay: the game ended with status $status and left the options as they were"
