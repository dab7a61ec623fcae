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
e2e_click "${INSULATION[@]}"
e2e_type_into 100 "${DIAMETER[@]}"
e2e_type_into 50 "${THICKNESS[@]}"
e2e_type_into 10 "${LENGTH[@]}"
e2e_type_into 1,5 "${COEFFICIENT[@]}"
e2e_click "${CALCULATE[@]}"
sleep 0.3
e2e_app_running || e2e_fail "the program ended after РАСЧЕТ"
e2e_error_box_mapped && e2e_fail "an error box appeared after a valid insulation"
e2e_shot engineering-insulation-calculated
e2e_expect_field 3,14 "the bare pipe surface" "${BARE_SURFACE[@]}"
e2e_expect_field 3,14 "the insulation volume" "${VOLUME[@]}"
e2e_expect_field 4,71 "the material volume" "${MATERIAL_VOLUME[@]}"
e2e_expect_field 6,28 "the insulated surface" "${INSULATED_SURFACE[@]}"

# --- The material list: its drop-down shows every name whole; a long name
# picked shows from its first letter.
MATERIAL_ARROW=(in_insulation 329 160 16 21) # the drop-down arrow of ComboBox11
e2e_click "${MATERIAL_ARROW[@]}"
sleep 0.3
e2e_shot engineering-materials-open
e2e_key Down Down Down Down Down Down Return # the first item is current when it opens
sleep 0.3
e2e_shot engineering-material-picked
e2e_expect_field 0 "the coefficient of the mats for pipes up to 219 mm" "${COEFFICIENT[@]}"
e2e_expect_field "Маты теплоизол-е вертик-слоистые для труб диам. до 219 мм" "the material picked" \
  in_insulation 8 160 300 21

# --- The block panel, and its "ФБС" sub-panel: "ФБВ", then "ФБС" again.
e2e_click "${BLOCKS[@]}"
e2e_click in_block_types 8 32 # RadioButton21
e2e_click in_block_types 8 16 # RadioButton20
e2e_shot engineering-blocks

e2e_app_running || e2e_fail "the program ended"
e2e_log "ok"
