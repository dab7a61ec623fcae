#!/usr/bin/env bash
# The frame on a real desktop: the splash alone for three seconds, then the
# main window; dragging it by its free margin; the menu's boxes; the two exit
# confirmations; Alt+F4 ending the program at once.
source "$(dirname "$0")/lib.sh"

now_ms() { date +%s%3N; }

# The mapped window of the program that is WIDTH x HEIGHT, if any.
visible_app_window_sized() {
  local wid size
  for wid in $(xdotool search --onlyvisible --pid "$APP_PID" 2>/dev/null); do
    size="$(xwininfo -id "$wid" 2>/dev/null | sed -n 's/^ *Width: *//p;s/^ *Height: *//p' | paste -sd x)"
    if [ "$size" = "$1x$2" ]; then
      echo "$wid"
      return 0
    fi
  done
  return 1
}
splash_mapped() { SPLASH_WID="$(visible_app_window_sized 449 338)"; }
splash_gone() { ! visible_app_window_sized 449 338 >/dev/null; }
main_mapped() { [ -n "$(e2e_visible_window_named "$E2E_MAIN_TITLE")" ]; }
frame_extents() { xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.* = //p'; }

# Whether the window's frame (its own area and the desktop's frame around it)
# is centred on the 1280x1024 screen, to the pixel of rounding: WID
frame_centred() {
  local left right top bottom
  IFS=', ' read -r left right top bottom <<<"$(frame_extents "$1")"
  [ -n "$bottom" ] || return 1
  e2e_window_geometry "$1"
  FRAME_X=$((WIN_X - left)) FRAME_Y=$((WIN_Y - top))
  FRAME_W=$((WIN_W + left + right)) FRAME_H=$((WIN_H + top + bottom))
  local dx=$((2 * FRAME_X + FRAME_W - 1280)) dy=$((2 * FRAME_Y + FRAME_H - 1024))
  [ "${dx#-}" -le 1 ] && [ "${dy#-}" -le 1 ]
}
expect_frame_centred() { # WID WHAT
  e2e_poll 5 frame_centred "$1" ||
    e2e_fail "$2 is not centred: its frame is at ($FRAME_X, $FRAME_Y), ${FRAME_W}x$FRAME_H"
  e2e_log "$2: frame at ($FRAME_X, $FRAME_Y), ${FRAME_W}x$FRAME_H"
}

wait_box() { e2e_poll 10 e2e_box_mapped "$1" || e2e_fail "no box titled \"$1\""; sleep 0.3; }
wait_box_gone() { e2e_poll 5 e2e_box_gone "$1" || e2e_fail "the box \"$1\" did not close"; }

# The menu bar lies right above the client area.
open_help_menu() {
  e2e_client_origin
  e2e_pointer_to "$((CLIENT_X + 25))" "$((CLIENT_Y - 9))"
  xdotool click 1
  sleep 0.5
}

e2e_start_display

# --- Start-up: the splash alone, frameless, for about three seconds.
started=$(now_ms)
e2e_start_app
e2e_poll 5 splash_mapped || e2e_fail "the splash was not mapped"
splash_at=$(($(now_ms) - started))
has_extents() { [ -n "$(frame_extents "$SPLASH_WID")" ]; }
e2e_poll 2 has_extents || true
[ "$(frame_extents "$SPLASH_WID")" = "0, 0, 0, 0" ] ||
  e2e_fail "the splash has a frame: $(frame_extents "$SPLASH_WID")"
while [ $(($(now_ms) - started)) -lt 1000 ]; do sleep 0.05; done
main_mapped && e2e_fail "the main window is mapped during the splash"
e2e_shot frame-splash
e2e_wait_main_window 10
main_at=$(($(now_ms) - started))
e2e_log "splash mapped after ${splash_at} ms, main window after ${main_at} ms"
[ "$main_at" -ge 2500 ] || e2e_fail "the main window came after ${main_at} ms, before the splash time"
[ "$main_at" -le 5500 ] || e2e_fail "the main window came only after ${main_at} ms"
e2e_poll 3 splash_gone || e2e_fail "the splash is still mapped beside the main window"

[ "$(xdotool getwindowname "$MAIN_WID")" = "$E2E_MAIN_TITLE" ] || e2e_fail "main window title"
e2e_window_geometry "$MAIN_WID"
[ "$WIN_W" = "$E2E_CLIENT_WIDTH" ] || e2e_fail "main window width $WIN_W"
[ "$WIN_H" -gt "$E2E_CLIENT_HEIGHT" ] && [ "$WIN_H" -lt $((E2E_CLIENT_HEIGHT + 40)) ] ||
  e2e_fail "main window height $WIN_H"
xprop -id "$MAIN_WID" _NET_WM_ALLOWED_ACTIONS | grep -q MAXIMIZE && e2e_fail "the main window can be maximized"
expect_frame_centred "$MAIN_WID" "the main window"
e2e_shot frame-main

# --- A press on the free margin below the tabs drags the whole window.
e2e_window_geometry "$MAIN_WID"
before_x=$WIN_X before_y=$WIN_Y
e2e_press_client 300 640
for step in 1 2 3 4 5 6; do
  xdotool mousemove_relative --sync -- 10 -5
  sleep 0.05
done
e2e_release
sleep 0.3
e2e_window_geometry "$MAIN_WID"
e2e_log "dragged from $before_x,$before_y to $WIN_X,$WIN_Y"
[ $((WIN_X - before_x)) -ge 55 ] && [ $((WIN_X - before_x)) -le 65 ] &&
  [ $((before_y - WIN_Y)) -ge 25 ] && [ $((before_y - WIN_Y)) -le 35 ] ||
  e2e_fail "the drag did not move the window by (60, -30)"
e2e_shot frame-moved

# --- The menu's information boxes, each closed with Enter or Esc.
show_box() {  # NAME KEYS...: open "Справка", walk with KEYS, photograph the box
  local name="$1"
  shift
  open_help_menu
  e2e_key "$@"
  wait_box "$E2E_MAIN_TITLE"
  e2e_shot "frame-$name"
}
show_bar_box() {  # NAME KEYS...: Alt alone reaches the menu bar, KEYS walk it
  local name="$1"
  shift
  e2e_key alt "$@"
  wait_box "$E2E_MAIN_TITLE"
  e2e_shot "frame-$name"
}
show_box about Down Return
expect_frame_centred "$BOX_WID" "the about box"
e2e_key Return
wait_box_gone "$E2E_MAIN_TITLE"
show_box trench-section Down Down Return
e2e_key Escape
wait_box_gone "$E2E_MAIN_TITLE"
show_bar_box author Right Return
e2e_key Return
wait_box_gone "$E2E_MAIN_TITLE"
show_bar_box rules Right Right Return
e2e_key Escape
wait_box_gone "$E2E_MAIN_TITLE"

# --- "Выход" in the menu: Esc leaves everything as it was.
open_help_menu
e2e_key Up Return
wait_box Information
e2e_shot frame-exit-menu
e2e_key Escape
wait_box_gone Information
e2e_app_running || e2e_fail "the program ended on Esc"

# --- "ВЫХОД": Esc leaves the program running, Enter ends it.
e2e_click_client 667 642
wait_box Confirm
e2e_shot frame-exit-button
expect_frame_centred "$BOX_WID" "the exit confirmation, after the main window was dragged"
e2e_key Escape
wait_box_gone Confirm
sleep 0.5
e2e_app_running || e2e_fail "the program ended on Esc"
main_mapped || e2e_fail "the main window went away on Esc"
e2e_click_client 667 642
wait_box Confirm
e2e_key Return
e2e_wait_app_exit 5

# --- Alt+F4 on the main window ends the program at once, without a question.
e2e_start_app
e2e_wait_main_window 10
e2e_key alt+F4
e2e_wait_app_exit 3
e2e_box_mapped Confirm && e2e_fail "Alt+F4 asked for confirmation"

e2e_log "passed"
