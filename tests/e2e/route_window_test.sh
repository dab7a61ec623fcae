#!/usr/bin/env bash
# The route window on a real desktop, installed as a user has it: started by
# its desktop entry, a route pasted from the clipboard, the defaults typed,
# saved, the bill exported to PDF and read back, a bad cell shown, the
# unsaved-changes question on closing, and the saved file opened again the
# way a file manager opens it (its type found from the .zroute name).
source "$(dirname "$0")/lib.sh"

# The program under test is the route program of the same build.
build="$(cd "$(dirname "$ZEMRAS_BIN")/.." && pwd)"
prefix="$E2E_TMP/prefix"
cmake --install "$build" --prefix "$prefix" >"$E2E_TMP/install.log" 2>&1 ||
  e2e_fail "cmake --install failed: $(cat "$E2E_TMP/install.log")"
entry="$prefix/share/applications/zemras-route.desktop"
[ -f "$entry" ] || e2e_fail "the desktop entry is not installed"
[ -f "$prefix/share/mime/packages/zemras-route.xml" ] || e2e_fail "the route file type is not installed"
update-mime-database "$prefix/share/mime" >/dev/null 2>&1 || e2e_fail "update-mime-database rejects the file type"
update-desktop-database "$prefix/share/applications" || e2e_fail "update-desktop-database failed"

# A desktop of this prefix only: its programs, its types, fresh settings.
export PATH="$prefix/bin:$PATH"
export XDG_DATA_DIRS="$prefix/share:/usr/share"
export XDG_DATA_HOME="$E2E_TMP/data" XDG_CONFIG_HOME="$E2E_TMP/config" XDG_CACHE_HOME="$E2E_TMP/cache"
[ "$(LC_ALL=C gio mime application/x-zemras-route | sed -n 's/^Default application for .*: //p')" = "zemras-route.desktop" ] ||
  e2e_fail "the route file type does not open with zemras-route.desktop: $(LC_ALL=C gio mime application/x-zemras-route)"

program_name="ЗЕМРАС — ведомость по трассе"
work="$E2E_TMP/work"
mkdir -p "$work"

e2e_start_display

# The program a desktop started: found by its window, killed on exit.
adopt_window_process() {
  e2e_wait_window_named "$1" 20
  MAIN_WID="$FOUND_WID"
  APP_PID="$(xdotool getwindowpid "$MAIN_WID")" || e2e_fail "no process for window $MAIN_WID"
  E2E_PIDS+=("$APP_PID")
  e2e_poll 5 e2e_window_is_active "$MAIN_WID" || xdotool windowactivate --sync "$MAIN_WID"
  sleep 0.5
}
wait_title() {
  e2e_poll 10 title_is "$1" || e2e_fail "the window is titled \"$(xdotool getwindowname "$MAIN_WID")\", not \"$1\""
}
title_is() { [ "$(xdotool getwindowname "$MAIN_WID" 2>/dev/null)" = "$1" ]; }
wait_box() { e2e_poll 10 e2e_box_mapped "$1" || e2e_fail "no window titled \"$1\""; sleep 0.5; }
wait_box_gone() { e2e_poll 10 e2e_box_gone "$1" || e2e_fail "the window \"$1\" did not close"; }

# In a file dialog the name field has the focus: the whole path, then Enter.
answer_file_dialog() {
  wait_box "$1"
  e2e_key ctrl+a
  e2e_type "$2"
  e2e_key Return
  wait_box_gone "$1"
}

# --- Started from the menu: the desktop entry's command, no file.
gio launch "$entry" >"$E2E_TMP/app.log" 2>&1 || e2e_fail "gio launch failed"
adopt_window_process "Без имени — $program_name"
e2e_log "route window up, pid $APP_PID"

# --- A route pasted through the real clipboard, as a spreadsheet copies it:
# its header row puts each column under its name.
route_block=$'ПК\tГлубина\tТрубы\nПК0+00\t1,5\t\nПК0+50\t1,8\t\nПК1+00\t2,1\t\nПК1+35,5\t2,4\tсталь\nПК2+00\t2\t\n'
printf '%s' "$route_block" | xclip -quiet -selection clipboard -i >/dev/null 2>&1 &
E2E_PIDS+=("$!")
sleep 0.5
e2e_key ctrl+v
wait_title "Без имени* — $program_name"

# The defaults, typed into their fields (reading order before the table,
# behind the object's data: Объект ... Проверил and the decimals list).
e2e_key shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab
for value in 0,1 100 0,5 0,8; do
  e2e_key shift+Tab
  e2e_key ctrl+a
  e2e_type "$value"
done
e2e_key Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab

# --- Saved as a route file.
e2e_key ctrl+s
answer_file_dialog "Сохранить трассу" "$work/route.zroute"
wait_title "route.zroute — $program_name"
[ -s "$work/route.zroute" ] || e2e_fail "route.zroute was not written"
e2e_shot route-window
zemras-route --export-filename="$work/cli.csv" "$work/route.zroute" ||
  e2e_fail "the saved route does not export from the command line"

# --- The bill exported to PDF from the menu: Файл, Экспорт ведомости, PDF.
e2e_key alt
e2e_key Down Down Down Down Down Down Down Down Right Down Down Return
answer_file_dialog "Экспорт ведомости" "$work/route.pdf"
e2e_poll 20 test -s "$work/route.pdf" || e2e_fail "route.pdf was not written"
sleep 0.5
pdftotext -layout "$work/route.pdf" "$work/route.txt" || e2e_fail "pdftotext cannot read route.pdf"
grep -q 'Ведомость объемов земляных работ' "$work/route.txt" || e2e_fail "the PDF has no title"
# Every figure of the command line's bill is in the PDF.
tail -n +2 "$work/cli.csv" | tr ';' '\n' | sed 's/\r$//' | grep -v '^$' | sort -u >"$work/figures"
while IFS= read -r figure; do
  grep -qF -- "$figure" "$work/route.txt" || e2e_fail "the PDF lacks \"$figure\" of the bill"
done <"$work/figures"
e2e_log "PDF holds all $(wc -l <"$work/figures") texts of the bill"

# --- A bad depth: the cell keeps its text, turns red, the bill shows the gap.
e2e_key ctrl+Home Down Right
e2e_type "1.8.1"
e2e_key Return Up
wait_title "route.zroute* — $program_name"
e2e_shot route-window-bad-cell

# --- Closing with unsaved changes asks; Esc keeps the window.
e2e_key ctrl+q
wait_box "$program_name"
e2e_shot route-window-unsaved-question
e2e_key Escape
sleep 0.5
e2e_app_running || e2e_fail "Cancel ended the program"
# Discarding ends it and leaves the saved file as it was.
saved_sum="$(md5sum <"$work/route.zroute")"
e2e_key ctrl+q
wait_box "$program_name"
e2e_key Tab space
e2e_wait_app_exit 10
[ "$(md5sum <"$work/route.zroute")" = "$saved_sum" ] || e2e_fail "discarding changed the saved file"

# --- The saved file opened as a double-click in a file manager opens it.
gio open "$work/route.zroute" >>"$E2E_TMP/app.log" 2>&1 || e2e_fail "gio open failed"
adopt_window_process "route.zroute — $program_name"
e2e_shot route-window-reopened
e2e_key ctrl+q
e2e_wait_app_exit 10
e2e_log "ok"
