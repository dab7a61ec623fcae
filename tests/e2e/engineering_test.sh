#!/usr/bin/env bash
# The pit and engineering tabs on a real desktop: both photographed, one pipe
# insulation typed in and calculated, and the concrete block panel with its
# "ФБС" sub-panel brought up.
source "$(dirname "$0")/lib.sh"

# Pages lie in the page control (8, 16) below its tab bar: their origin in
# client coordinates, and the middle of the tabs "КОТЛОВАН" and
# "ИНЖЕНЕРНЫЕ КОММУНИКАЦИИ" in the bar.
PAGE_X=10
PAGE_Y=40
PIT_TAB=(127 28)
ENGINEERING_TAB=(270 28)

# Client coordinates of the middle of a control given by its place on the
# page (the layout tables' left, top, width, height).
at() { echo "$((PAGE_X + $1 + $3 / 2)) $((PAGE_Y + $2 + $4 / 2))"; }
# A radio button takes a click on its mark: 6 pixels in from its left.
mark() { echo "$((PAGE_X + $1 + 6)) $((PAGE_Y + $2 + 8))"; }
# Controls of the left panel GroupBox12 (0, 8), the insulation panel
# GroupBox14 (320 + 8, 8 + 16), its results GroupBox15 (+ 8, + 240) and the
# block types GroupBox18 (320 + 8 + 8, 8 + 16 + 16).
in_left() { mark "$1" "$(($2 + 8))"; }
in_insulation() { at "$(($1 + 328))" "$(($2 + 24))" "$3" "$4"; }
in_results() { at "$(($1 + 336))" "$(($2 + 264))" "$3" "$4"; }
in_block_types() { mark "$(($1 + 336))" "$(($2 + 40))"; }

# shellcheck disable=SC2046
click() { e2e_click_client $("$@"); }

# Click into a field, select its text and type over it.
type_into() {
  local text="$1"
  shift
  click "$@"
  e2e_key ctrl+a
  e2e_type "$text"
}

# The text of a field, read the way a person copies it: click, select all,
# copy, and the clipboard of this display tells.
field_text() {
  click "$@"
  e2e_key ctrl+a ctrl+c
  xclip -o -selection clipboard 2>/dev/null
}

expect_field() {
  local expected="$1" name="$2"
  shift 2
  local got
  got="$(field_text "$@")"
  [ "$got" = "$expected" ] || e2e_fail "$name shows \"$got\", expected \"$expected\""
}

# A window with the main window's title other than the main window: an error box.
error_box_mapped() {
  local wid
  for wid in $(xdotool search --onlyvisible --name "$(e2e_exact_regex "$E2E_MAIN_TITLE")" 2>/dev/null); do
    [ "$wid" != "$MAIN_WID" ] && return 0
  done
  return 1
}

INSULATION=(in_left 16 56)      # RadioButton6
BLOCKS=(in_left 16 72)          # RadioButton8
DIAMETER=(in_insulation 8 32 50 21)   # Edit45
THICKNESS=(in_insulation 8 72 50 21)  # Edit46
LENGTH=(in_insulation 8 112 50 21)    # Edit51
COEFFICIENT=(in_insulation 8 208 50 21) # Edit47
CALCULATE=(in_insulation 184 408 75 25) # Button15
BARE_SURFACE=(in_results 8 32 50 21)       # Edit48
VOLUME=(in_results 8 64 50 21)             # Edit49
MATERIAL_VOLUME=(in_results 8 96 50 21)    # Edit56
INSULATED_SURFACE=(in_results 8 128 50 21) # Edit50

e2e_start_display
e2e_start_app
e2e_wait_main_window 20

# --- The pit tab.
e2e_click_client "${PIT_TAB[@]}"
e2e_shot pit-tab

# --- The engineering tab: the prompt selected, the right frame empty.
e2e_click_client "${ENGINEERING_TAB[@]}"
e2e_shot engineering-start

# The insulation item's hint, on two lines, while the pointer rests on it.
# shellcheck disable=SC2046
e2e_move_client $("${INSULATION[@]}")
sleep 1.2
e2e_shot engineering-hint

# --- One pipe insulation, typed and calculated.
click "${INSULATION[@]}"
type_into 100 "${DIAMETER[@]}"
type_into 50 "${THICKNESS[@]}"
type_into 10 "${LENGTH[@]}"
type_into 1,5 "${COEFFICIENT[@]}"
click "${CALCULATE[@]}"
sleep 0.3
e2e_app_running || e2e_fail "the program ended after РАСЧЕТ"
error_box_mapped && e2e_fail "an error box appeared after a valid insulation"
e2e_shot engineering-insulation-calculated
expect_field 3,14 "the bare pipe surface" "${BARE_SURFACE[@]}"
expect_field 3,14 "the insulation volume" "${VOLUME[@]}"
expect_field 4,71 "the material volume" "${MATERIAL_VOLUME[@]}"
expect_field 6,28 "the insulated surface" "${INSULATED_SURFACE[@]}"

# --- The block panel, and its "ФБС" sub-panel: "ФБВ", then "ФБС" again.
click "${BLOCKS[@]}"
click in_block_types 8 32 # RadioButton21
click in_block_types 8 16 # RadioButton20
e2e_shot engineering-blocks

e2e_app_running || e2e_fail "the program ended"
e2e_log "ok"
