#!/usr/bin/env bash
# The trench tab on a real desktop: a trench typed in and calculated, a point
# under the decimal comma answered by the error box while the results stay,
# and the tab photographed in both pipe modes and with each helper panel.
source "$(dirname "$0")/lib.sh"

# The trench page lies in the page control (8, 16) below its tab bar: its
# origin in client coordinates, as the frame's page control places it.
PAGE_X=10
PAGE_Y=40

# Client coordinates of the middle of a control given by its place on the
# page (the layout tables' left, top, width, height).
at() { echo "$((PAGE_X + $1 + $3 / 2)) $((PAGE_Y + $2 + $4 / 2))"; }
# Controls in the input panel GroupBox1 (0, 8), the results panel GroupBox2
# (408, 336) and the auxiliary panel's helper panels (408 + 8, 8 + 16).
in_inputs() { at "$1" "$(($2 + 8))" "$3" "$4"; }
in_results() { at "$(($1 + 408))" "$(($2 + 336))" "$3" "$4"; }
in_helper() { at "$(($1 + 416))" "$(($2 + 24))" "$3" "$4"; }

# The input fields and the buttons of the plastic-pipe mode.
DEPTH=(in_inputs 8 80 50 21)
WIDTH=(in_inputs 8 120 50 21)
SLOPE=(in_inputs 8 160 120 21) # the edit part, left of the drop-down arrow
LENGTH=(in_inputs 8 200 50 21)
DIAMETER=(in_inputs 8 240 50 21)
SAND=(in_inputs 8 291 50 21)
CALCULATE=(in_inputs 40 536 75 25)
MACHINE=(in_results 8 16 60 21)
BACKFILL=(in_results 8 64 60 21)
PIPE=(in_results 8 164 60 21)

e2e_start_display
e2e_start_app
e2e_wait_main_window 20
e2e_shot trench-start

# --- One trench, typed and calculated.
e2e_type_into 2 "${DEPTH[@]}"
e2e_type_into 1 "${WIDTH[@]}"
e2e_type_into 0,5 "${SLOPE[@]}"
e2e_type_into 100 "${LENGTH[@]}"
e2e_type_into 200 "${DIAMETER[@]}"
e2e_type_into 0,1 "${SAND[@]}"
e2e_click "${CALCULATE[@]}"
sleep 0.3
e2e_app_running || e2e_fail "the program ended after РАСЧЕТ"
e2e_error_box_mapped && e2e_fail "an error box appeared after a valid trench"
e2e_shot trench-calculated
e2e_expect_field 388 "machine excavation" "${MACHINE[@]}"
e2e_expect_field 295,5 "backfill" "${BACKFILL[@]}"
e2e_expect_field 3,1415 "pipe volume" "${PIPE[@]}"

# --- A point where the comma belongs: the error box, and nothing changes.
e2e_type_into 2.5 "${DEPTH[@]}"
e2e_click "${CALCULATE[@]}"
e2e_poll 10 e2e_error_box_mapped || e2e_fail "no error box for the depth 2.5"
sleep 0.3
e2e_shot trench-error-box
# The box's wording is checked by the widget tests; the desktop offers no
# way to read it back here (the screenshot shows it).
e2e_window_geometry "$BOX_WID"
[ "$WIN_W" -lt "$E2E_CLIENT_WIDTH" ] || e2e_fail "the error box is as wide as the main window"
e2e_key Return
e2e_poll 5 e2e_box_gone "$E2E_MAIN_TITLE" || e2e_fail "Enter did not close the error box"
e2e_app_running || e2e_fail "the program ended after the error box"
e2e_expect_field 388 "machine excavation after the error" "${MACHINE[@]}"
e2e_expect_field 295,5 "backfill after the error" "${BACKFILL[@]}"
e2e_expect_field 2.5 "the rejected depth" "${DEPTH[@]}"
e2e_shot trench-after-error

# --- The steel-pipe mode, and each helper panel, photographed.
e2e_click in_inputs 16 40 345 17 # RadioButton2
e2e_shot trench-steel
e2e_click in_inputs 16 25 369 17 # RadioButton1

show_panel() { # NAME CHECKBOX-PLACE...: tick, photograph, untick
  local name="$1"
  shift
  e2e_click "$@"
  e2e_shot "trench-panel-$name"
  e2e_click "$@"
}
show_panel depth in_inputs 64 82 177 17  # CheckBox2
show_panel width in_inputs 64 122 209 17 # CheckBox1
show_panel slope in_inputs 158 162 145 17 # CheckBox3
show_panel wells in_inputs 8 488 257 17  # CheckBox8

# --- Stacked helper panels: with two, three or four open, the auxiliary
# panel GroupBox3 (408, 8, 281x329 on the page) looks exactly as with the top
# one alone. The caret and the pointer stay outside it.
CHECKBOX2=(in_inputs 64 82 177 17) CHECKBOX1=(in_inputs 64 122 209 17)
CHECKBOX3=(in_inputs 158 162 145 17) CHECKBOX8=(in_inputs 8 488 257 17)
shot_auxiliary() { # NAME: the auxiliary panel alone
  e2e_client_origin
  sleep 0.3
  import -window root -crop "281x329+$((CLIENT_X + PAGE_X + 408))+$((CLIENT_Y + PAGE_Y + 8))" +repage \
    "$ZEMRAS_ARTIFACTS/$1.png"
}
stacked() { # NAME CHECKBOX-ARRAY...: the last named panel lies on top
  local name="$1" box
  shift
  for box in "$@"; do eval "e2e_click \"\${$box[@]}\""; done
  shot_auxiliary "trench-stacked-$name"
  for box in "${@:1:$#-1}"; do eval "e2e_click \"\${$box[@]}\""; done
  shot_auxiliary "trench-stacked-$name-top-alone"
  eval "e2e_click \"\${${!#}[@]}\""
  local differing
  differing="$(compare -metric AE "$ZEMRAS_ARTIFACTS/trench-stacked-$name.png" \
    "$ZEMRAS_ARTIFACTS/trench-stacked-$name-top-alone.png" null: 2>&1)" || true
  [ "$differing" = 0 ] || e2e_fail "stacked panels $name: $differing pixels differ from the top panel alone"
}
stacked depth-width CHECKBOX2 CHECKBOX1
stacked depth-wells CHECKBOX2 CHECKBOX8
stacked depth-width-slope CHECKBOX2 CHECKBOX1 CHECKBOX3
stacked all CHECKBOX2 CHECKBOX1 CHECKBOX3 CHECKBOX8

e2e_click in_inputs 8 508 257 17             # CheckBox6: the topsoil field
e2e_shot trench-topsoil

# The average-depth panel once more: its calculation on the desktop.
e2e_click in_inputs 64 82 177 17
e2e_type_into 1 in_helper 12 120 40 21 # Edit5
e2e_type_into 2 in_helper 216 120 40 21 # Edit6
e2e_click in_helper 16 200 75 25 # "Расчет"
e2e_click in_helper 96 200 75 25 # "Ввод"
e2e_expect_field 1,5 "the depth entered from the panel" "${DEPTH[@]}"
e2e_shot trench-panel-depth-entered

# --- Dragging: the input panel's free area moves the window, a label on it
# does not.
drag_by() { # PLACE...: press there, move by (40, 20), release; sets MOVED_X MOVED_Y
  e2e_window_geometry "$MAIN_WID"
  local x0=$WIN_X y0=$WIN_Y
  # shellcheck disable=SC2046
  e2e_press_client $("$@")
  for step in 1 2 3 4; do
    xdotool mousemove_relative --sync -- 10 5
    sleep 0.05
  done
  e2e_release
  sleep 0.3
  e2e_window_geometry "$MAIN_WID"
  MOVED_X=$((WIN_X - x0)) MOVED_Y=$((WIN_Y - y0))
}
drag_by in_inputs 150 420 100 20 # free area of GroupBox1
[ "$MOVED_X" -ge 35 ] && [ "$MOVED_X" -le 45 ] && [ "$MOVED_Y" -ge 15 ] && [ "$MOVED_Y" -le 25 ] ||
  e2e_fail "a press on the input panel moved the window by ($MOVED_X, $MOVED_Y)"
drag_by in_inputs 8 320 100 13 # Label1
[ "$MOVED_X" = 0 ] && [ "$MOVED_Y" = 0 ] || e2e_fail "a press on a label moved the window by ($MOVED_X, $MOVED_Y)"
e2e_shot trench-dragged

e2e_app_running || e2e_fail "the program ended"
e2e_log "ok"
