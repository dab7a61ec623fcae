#!/usr/bin/env bash
# The route window from the keyboard of a Russian desktop: the layouts
# us,ru on the real X server, as setxkbmap sets them. In the Russian layout
# Cyrillic typed into a cell is the cell's text and Ctrl+С copies it; the
# menus' underlined letters (Alt with the key of "Ф", then the keys of "в"
# and "P") and the export key (Ctrl with the key of "E") work in the
# Russian layout and in the Latin one. xdotool presses each key in the
# layout (group) that gives the named character, as a person switching
# layouts would.
source "$(dirname "$0")/lib.sh"

build="$(cd "$(dirname "$ZEMRAS_BIN")/.." && pwd)"
route_program="$build/route/zemras-route"
[ -x "$route_program" ] || e2e_fail "no route program at $route_program"
export XDG_DATA_HOME="$E2E_TMP/data" XDG_CONFIG_HOME="$E2E_TMP/config" XDG_CACHE_HOME="$E2E_TMP/cache"

e2e_start_display
setxkbmap -layout us,ru || e2e_fail "setxkbmap refuses the layouts us,ru"
setxkbmap -query | grep -q '^layout: *us,ru$' || e2e_fail "the layouts are not us,ru: $(setxkbmap -query)"

"$route_program" >"$E2E_TMP/app.log" 2>&1 &
APP_PID=$!
E2E_PIDS+=("$APP_PID")
e2e_wait_window_named "Без имени — ЗЕМРАС — ведомость по трассе" 20
MAIN_WID="$FOUND_WID"
e2e_poll 5 e2e_window_is_active "$MAIN_WID" || xdotool windowactivate --sync "$MAIN_WID"
sleep 0.5

# --- Cyrillic typed into the first cell (a new route has the cursor
# there), then copied back with Ctrl and the key of "C".
e2e_key Cyrillic_PE Cyrillic_KA Cyrillic_o Cyrillic_ve Return
e2e_key Up ctrl+Cyrillic_es
copied="$(xclip -o -selection clipboard 2>/dev/null)"
[ "$copied" = "ПКов" ] || e2e_fail "the cell typed in the Russian layout holds \"$copied\", not \"ПКов\""
e2e_shot "${E2E_NAME}-cyrillic"

export_dialog_shown() { [ -n "$(xdotool search --onlyvisible --name '^Экспорт ведомости$' 2>/dev/null | head -n1)" ]; }
expect_export_dialog() {
  e2e_poll 10 export_dialog_shown || e2e_fail "$1 did not open the export dialog"
  e2e_shot "${E2E_NAME}-$2"
  e2e_key Escape
  e2e_poll 10 e2e_negate export_dialog_shown || e2e_fail "the export dialog did not close"
}
e2e_negate() { ! "$@"; }

# --- Файл › Экспорт ведомости › PDF by their underlined letters, then the
# export key, in each layout.
for layout in ru us; do
  if [ "$layout" = ru ]; then file=Cyrillic_ef bill=Cyrillic_ve pdf=Cyrillic_ze export_key=ctrl+Cyrillic_u
  else file=a bill=d pdf=p export_key=ctrl+e; fi
  e2e_key "alt+$file"
  e2e_key "$bill"
  e2e_key "$pdf"
  expect_export_dialog "Alt and the keys of Ф, в, P in the $layout layout" "menus-$layout"
  e2e_key "$export_key"
  expect_export_dialog "Ctrl and the key of E in the $layout layout" "export-key-$layout"
done

e2e_log "PASS"
