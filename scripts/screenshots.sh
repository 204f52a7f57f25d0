#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes the screenshots of docs/gallery.md into docs/screenshots/: every screen through
# the headless game driven by a key script, and the pause box over play from the window
# test that shows it (under Xvfb). Needs a built tree: ./check or scripts/setup.sh first.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${KNODDEL_BUILD_DIR:-build}
out=docs/screenshots
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$build/data" "$work/data"
mkdir -p "$out"

# shot NAME RUN_MS [OPTIONS] < KEYS: the visible page after RUN_MS virtual milliseconds,
# of the data tree $shot_data (the built one when unset).
shot() {
  local name=$1 ms=$2 data=${shot_data:-$work/data}
  shift 2
  cat > "$work/keys"
  rm -f "$data/his.dat"
  "$build/knoddel" --headless --data "$data" --seed 7 --input "$work/keys" --run-ms "$ms" \
    --screenshot "$work/$name.bmp" "$@"
}

shot logo1 5200 < /dev/null
shot logo2 7600 < /dev/null
intro='100 press Escape
600 press Down
900 press Return'
shot intro 3000 <<< "$intro"
shot intro-hop 10000 <<< "$intro"
shot intro-look 13500 <<< "$intro"
shot intro-fall 16200 <<< "$intro"
shot menu 1500 <<< '100 press Escape'
shot greeting 1800 <<< '100 press Escape
600 press Up
900 press Return'
shot highscore 2200 <<< '100 press Escape
700 press Down
1100 press Down
1500 press Return'
shot name-entry 4000 <<< '100 press Escape
700 press Return
2500 press Escape'
for level in 1 4 9 13; do
  shot "game-over-$level" 4500 --start-level "$level" <<< '100 press Escape
700 press Return
2000 press F3
2300 press F3
2600 press F3'
done
shot play 5000 <<< '100 press Escape
700 press Return
1500 down Left
3000 up Left'
# Level 1 with every stone kind along its top row: the four colour stones, the four push
# stones, the four colour changers, the wall, the death stone, and two colour stones more.
# The header's stone count (its second byte) counts the colour stones.
cp -r "$work/data" "$work/stones"
stones_level=$work/stones/level/level1.dat
sed '2s/.*/= 1 2 3 4 5 6 7 8 9 : ; < = > 1 2 =/' "$work/data/level/level1.dat" > "$stones_level"
colour_stones=$(tail -c +6 "$stones_level" | grep -o '[1-4]' | wc -l)
printf "\\$(printf %03o "$colour_stones")" | dd of="$stones_level" bs=1 seek=1 conv=notrunc status=none
shot_data=$work/stones shot stones 1900 <<< '100 press Escape
700 press Return'
# Timed from level 14's solution: the jump out of the hole, then the moral.
shot ending-jump 21810 --start-level 14 < assets/level/solutions/14.keys
shot ending 24800 --start-level 14 < assets/level/solutions/14.keys

# The level editor on a copy of level 1: a death stone over the ball's start (a
# warning), an open border (an error, the save refused), the solver's verdict, and the
# keys that F1 lists.
cp "$work/data/level/level1.dat" "$work/edit.dat"
shot editor 1500 --edit "$work/edit.dat" <<< '100 click 735 174
200 click 297 367
300 press 1'
shot editor-error 1500 --edit "$work/edit.dat" <<< '100 rclick 17 192
200 press S'
shot editor-solver 3000 --edit "$work/edit.dat" <<< '100 press L'
shot editor-keys 1500 --edit "$work/edit.dat" <<< '100 press F1'

KNODDEL_SCREENSHOTS=$work xvfb-run -a -s "-screen 0 1024x768x24" \
  "$build/tests/test_window" --gtest_filter='GameWindow.PauseBoxOverPlay*' > "$work/window.log" 2>&1 ||
  { cat "$work/window.log"; exit 1; }
# The game writes its PNGs uncompressed; the generator's cairo packs them small.
for bitmap in "$work"/*.bmp; do
  "$build/assets/knoddel_assets" --png "$bitmap" "$out/$(basename "$bitmap" .bmp).png"
done
echo "screenshots in $out"
