#!/usr/bin/env bash
# Takes screenshot.png, the picture that software centres show of the
# program: its main window as it comes up, on its own X server with a window
# manager. Run with the built program:
#   ZEMRAS_BIN=build/dev/ui/zemras bash resources/take_screenshot.sh
here="$(cd "$(dirname "$0")" && pwd)"
ZEMRAS_ARTIFACTS="$(mktemp -d)"
export LC_ALL=ru_RU.UTF-8 LANG=ru_RU.UTF-8
source "$here/../tests/e2e/lib.sh"

e2e_start_display
e2e_start_app
e2e_wait_main_window 20
# The window with its title bar: the window manager's frame around it.
frame="$(xwininfo -children -id "$MAIN_WID" | sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p')"
import -window "$frame" "$here/screenshot.png"
rm -rf "$ZEMRAS_ARTIFACTS"
e2e_log "wrote $here/screenshot.png"
