# Helpers for the end-to-end tests: the real program on its own X server
# with a window manager, driven with xdotool, photographed with import.
#
# A test script starts with
#   source "$(dirname "$0")/lib.sh"
# and runs with ZEMRAS_BIN (the program) and ZEMRAS_ARTIFACTS (screenshots).
# Every wait is bounded; every process started here is killed on exit.

set -euo pipefail

: "${ZEMRAS_BIN:?ZEMRAS_BIN must name the program}"
: "${ZEMRAS_ARTIFACTS:=$PWD/e2e-artifacts}"
export ZEMRAS_ARTIFACTS
mkdir -p "$ZEMRAS_ARTIFACTS"

E2E_NAME="$(basename "$0" .sh)"
E2E_TMP="$(mktemp -d "${TMPDIR:-/tmp}/zemras-e2e.XXXXXX")"
E2E_PIDS=()
APP_PID=""
MAIN_WID=""
FOUND_WID=""

# The main window's title and client size (the layout tables' pixels, at 96 DPI).
E2E_MAIN_TITLE='Программа "ЗЕМРАС"'
E2E_CLIENT_WIDTH=714
E2E_CLIENT_HEIGHT=658

e2e_log() { printf '[%s] %s\n' "$E2E_NAME" "$*" >&2; }

e2e_fail() {
  e2e_log "FAIL: $*"
  if [ -n "${DISPLAY:-}" ]; then e2e_shot "${E2E_NAME}-failure" 2>/dev/null || true; fi
  if [ -s "$E2E_TMP/app.log" ]; then
    e2e_log "program output:"
    sed 's/^/  /' "$E2E_TMP/app.log" >&2
  fi
  exit 1
}

e2e_cleanup() {
  local pid
  for ((i = ${#E2E_PIDS[@]} - 1; i >= 0; i--)); do
    pid="${E2E_PIDS[i]}"
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${E2E_PIDS[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$E2E_TMP"
}
trap e2e_cleanup EXIT
trap 'exit 130' INT TERM

# Runs "$@" every 0.1 s until it succeeds or SECONDS_LIMIT seconds pass.
e2e_poll() {
  local limit="$1"
  shift
  local deadline=$((SECONDS + limit))
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

# Own X server on a free display (1280x1024, 24 bit, 96 DPI) and openbox.
e2e_start_display() {
  local fifo="$E2E_TMP/displayfd"
  : >"$fifo"
  Xvfb -displayfd 5 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp -noreset 5>"$fifo" \
    >"$E2E_TMP/xvfb.log" 2>&1 &
  E2E_PIDS+=("$!")
  e2e_poll 15 grep -q '^[0-9]' "$fifo" || e2e_fail "Xvfb did not start: $(cat "$E2E_TMP/xvfb.log")"
  export DISPLAY=":$(head -n1 "$fifo")"
  unset WAYLAND_DISPLAY
  export QT_QPA_PLATFORM=xcb
  e2e_log "display $DISPLAY"
  openbox --sm-disable >"$E2E_TMP/openbox.log" 2>&1 &
  E2E_PIDS+=("$!")
  e2e_poll 15 e2e_wm_running || e2e_fail "openbox did not start"
}

e2e_wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# The program in the background; its output goes to a log shown on failure.
e2e_start_app() {
  "$ZEMRAS_BIN" >"$E2E_TMP/app.log" 2>&1 &
  APP_PID=$!
  E2E_PIDS+=("$APP_PID")
  e2e_log "program started, pid $APP_PID"
}

e2e_app_running() { [ -n "$APP_PID" ] && kill -0 "$APP_PID" 2>/dev/null && ! e2e_app_zombie; }
e2e_app_zombie() { [ "$(ps -o stat= -p "$APP_PID" 2>/dev/null | cut -c1)" = "Z" ]; }

# Waits up to SECONDS (default 5) for the program to end; fails if it does not.
e2e_wait_app_exit() {
  local limit="${1:-5}"
  e2e_poll "$limit" e2e_app_gone || e2e_fail "the program did not end within ${limit} s"
  wait "$APP_PID" 2>/dev/null || true
}
e2e_app_gone() { ! e2e_app_running; }

# An extended regular expression that matches TEXT exactly (xdotool's --name).
e2e_exact_regex() {
  printf '^%s$' "$(printf '%s' "$1" | sed -e 's/[][\.^$*+?(){}|/]/\\&/g')"
}

# The first mapped window whose title is TITLE exactly.
e2e_visible_window_named() {
  xdotool search --onlyvisible --name "$(e2e_exact_regex "$1")" 2>/dev/null | head -n1
}

# Waits (up to SECONDS, default 10) until a window titled TITLE is mapped; sets FOUND_WID.
e2e_wait_window_named() {
  local title="$1" limit="${2:-10}"
  FOUND_WID=""
  e2e_poll "$limit" e2e_found_named "$title" || e2e_fail "no window titled \"$title\" within ${limit} s"
}
e2e_found_named() {
  FOUND_WID="$(e2e_visible_window_named "$1")"
  [ -n "$FOUND_WID" ]
}

# Waits until the main window is mapped after the splash; sets MAIN_WID.
e2e_wait_main_window() {
  local limit="${1:-20}"
  e2e_poll "$limit" e2e_found_named "$E2E_MAIN_TITLE" ||
    e2e_fail "the main window did not appear within ${limit} s"
  MAIN_WID="$FOUND_WID"
  # Let the window manager finish placing and focusing it.
  e2e_poll 5 e2e_window_is_active "$MAIN_WID" || true
  sleep 0.3
}

e2e_window_is_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }

# Sets WIN_X WIN_Y WIN_W WIN_H: the window's own area (no decoration) on the screen.
e2e_window_geometry() {
  local info
  info="$(xwininfo -id "$1")" || e2e_fail "window $1 is gone"
  WIN_X="$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")"
  WIN_Y="$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")"
  WIN_W="$(sed -n 's/^ *Width: *//p' <<<"$info")"
  WIN_H="$(sed -n 's/^ *Height: *//p' <<<"$info")"
}

# Sets CLIENT_X CLIENT_Y: the screen position of the main window's client
# area, which lies below the menu bar at the bottom of the window.
e2e_client_origin() {
  [ -n "$MAIN_WID" ] || e2e_fail "no main window yet (call e2e_wait_main_window)"
  e2e_window_geometry "$MAIN_WID"
  CLIENT_X="$WIN_X"
  CLIENT_Y=$((WIN_Y + WIN_H - E2E_CLIENT_HEIGHT))
}

# Pointer to screen position X Y. (xdotool's --sync would wait some 15 s
# for a motion that never comes when the pointer is already there.)
e2e_pointer_to() {
  local X Y SCREEN WINDOW
  eval "$(xdotool getmouselocation --shell)"
  [ "$X" = "$1" ] && [ "$Y" = "$2" ] && return 0
  xdotool mousemove --sync "$1" "$2"
}

e2e_move_client() {
  e2e_client_origin
  e2e_pointer_to "$((CLIENT_X + $1))" "$((CLIENT_Y + $2))"
}

# Mouse at client-area coordinates of the main window.
e2e_click_client() {
  e2e_move_client "$1" "$2"
  xdotool click 1
  sleep 0.2
}

e2e_press_client() {
  e2e_move_client "$1" "$2"
  xdotool mousedown 1
  sleep 0.2
}

e2e_release() {
  xdotool mouseup 1
  sleep 0.2
}

# Typing and keys go to the focused window.
e2e_type() {
  xdotool type --delay 30 -- "$1"
  sleep 0.2
}

e2e_key() {
  xdotool key --delay 50 -- "$@"
  sleep 0.2
}

# Screenshot of the whole screen into $ZEMRAS_ARTIFACTS/NAME.png.
e2e_shot() {
  import -window root "$ZEMRAS_ARTIFACTS/$1.png"
}

# Controls are given by a place: a command, with its arguments, that prints
# the control's client-area coordinates (each test's layout helpers).
# shellcheck disable=SC2046
e2e_click() { e2e_click_client $("$@"); }

# Click into a field, select its text and type over it: TEXT PLACE...
e2e_type_into() {
  local text="$1"
  shift
  e2e_click "$@"
  e2e_key ctrl+a
  e2e_type "$text"
}

# The text of a field, read the way a person copies it: click, select all,
# copy, and the clipboard of this display tells. PLACE...
e2e_field_text() {
  e2e_click "$@"
  e2e_key ctrl+a ctrl+c
  xclip -o -selection clipboard 2>/dev/null
}

# Fails unless the field shows EXPECTED: EXPECTED WHAT PLACE...
e2e_expect_field() {
  local expected="$1" name="$2"
  shift 2
  local got
  got="$(e2e_field_text "$@")"
  [ "$got" = "$expected" ] || e2e_fail "$name shows \"$got\", expected \"$expected\""
}

# A box titled TITLE other than the main window; sets BOX_WID.
e2e_box_mapped() {
  local wid
  BOX_WID=""
  for wid in $(xdotool search --onlyvisible --name "$(e2e_exact_regex "$1")" 2>/dev/null); do
    [ "$wid" != "$MAIN_WID" ] && BOX_WID="$wid" && return 0
  done
  return 1
}
e2e_box_gone() { ! e2e_box_mapped "$1"; }

# An error box: a box with the main window's title; sets BOX_WID.
e2e_error_box_mapped() { e2e_box_mapped "$E2E_MAIN_TITLE"; }
