#!/usr/bin/env bash
# The Debian package as a user gets it: built from a clean copy of the tree,
# installed with apt-get, checked against the installed files only (the
# program under Xvfb with a window manager, the desktop entries, the
# metainfo, the manual pages, the list of files), then purged, leaving
# nothing behind. It installs into this system, as root or with sudo, and
# exits 77 (skipped) where the system is not Debian.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
skip() { echo "installed_test: SKIPPED: $*" >&2; exit 77; }

if [ ! -f /etc/debian_version ] || ! command -v apt-get >/dev/null || ! command -v dpkg-buildpackage >/dev/null; then
  skip "not a Debian system with apt-get and dpkg-buildpackage"
fi
if [ "$(id -u)" -eq 0 ]; then
  as_root() { "$@"; }
elif sudo -n true 2>/dev/null; then
  as_root() { sudo -n "$@"; }
else
  skip "installing the package needs root, or sudo without a password"
fi

# The tools' messages are read below: the C locale for them.
export LC_ALL=C.UTF-8 LANG=C.UTF-8
export ZEMRAS_BIN=/usr/bin/zemras
source "$root/tests/e2e/lib.sh"

started=$SECONDS
out="${ZEMRAS_PACKAGE_DIR:-$E2E_TMP/package}"
apt_get() { as_root env DEBIAN_FRONTEND=noninteractive apt-get -y -q -o DPkg::Lock::Timeout=300 "$@" >"$E2E_TMP/apt.log" 2>&1 ||
  { cat "$E2E_TMP/apt.log" >&2; e2e_fail "apt-get $*"; }; }
# Known to dpkg in any state but purged.
present() {
  local status
  status="$(dpkg-query -W -f='${db:Status-Status}' zemras 2>/dev/null || true)"
  [ -n "$status" ] && [ "$status" != not-installed ]
}
# Paths named after the program outside this tree and the package's output.
traces() {
  find /usr /etc /var /opt -xdev \( -path "$root" -o -path "$out" -o -path /var/cache/apt/archives \) -prune \
    -o -iname '*zemras*' -print 2>/dev/null | sort
}
trap 'e2e_cleanup; if present; then as_root env DEBIAN_FRONTEND=noninteractive apt-get -y -q purge zemras >/dev/null 2>&1 || true; fi' EXIT

# --- The package, and the system without it.
e2e_log "building the package into $out"
mkdir -p "$(dirname "$out")"
bash "$root/scripts/build-package" "$out" >"$out.log" 2>&1 ||
  { tail -n 40 "$out.log" >&2; e2e_fail "the package did not build; log in $out.log"; }
built=$SECONDS
sed 's/^/  lintian: /' "$out/lintian.txt" >&2
deb="$(ls "$out"/zemras_*.deb)"
if present; then
  e2e_log "zemras is installed already: purging it first"
  apt_get purge zemras
fi
traces >"$E2E_TMP/traces-before"

# --- Installed as a user installs a downloaded package.
e2e_log "installing $(basename "$deb")"
apt_get install "$deb"
version="$(dpkg-query -W -f='${Version}' zemras)"

# Every file and directory the package lists, each as expected.
listed="$(dpkg -L zemras | grep -vx '/\.' | sort -u)"
files=() dirs=()
while IFS= read -r path; do
  if [ -d "$path" ] && [ ! -L "$path" ]; then dirs+=("$path"); else files+=("$path"); fi
done <<<"$listed"
grep -v '^#' "$here/expected-files.txt" | sed '/^$/d' | sort -u >"$E2E_TMP/expected"
printf '%s\n' "${files[@]}" | sort >"$E2E_TMP/files"
diff -u "$E2E_TMP/expected" "$E2E_TMP/files" >&2 ||
  e2e_fail "dpkg -L zemras lists other files than tests/package/expected-files.txt (- expected, + listed)"
while IFS= read -r path; do
  while path="$(dirname "$path")" && [ "$path" != / ]; do echo "$path"; done
done <"$E2E_TMP/expected" | sort -u >"$E2E_TMP/expected-dirs"
diff -u "$E2E_TMP/expected-dirs" <(printf '%s\n' "${dirs[@]}" | sort) >&2 ||
  e2e_fail "dpkg -L zemras lists other directories than those of the expected files"
for path in "${files[@]}"; do
  [ -f "$path" ] || e2e_fail "$path is listed but not on disk (a path-exclude in /etc/dpkg/dpkg.cfg.d?)"
done
has_file() { grep -qx -- "$1" "$E2E_TMP/files"; }

# Each program has its manual page in English and Russian; man finds and
# renders every page without a warning. The main program takes no option;
# every other one tells the package's version.
for program in $(grep '^/usr/bin/' "$E2E_TMP/files"); do
  name="$(basename "$program")"
  for page in "/usr/share/man/man1/$name.1.gz" "/usr/share/man/ru/man1/$name.1.gz"; do
    has_file "$page" || e2e_fail "$program has no page $page"
    grep -q "^\.TH .* \"$name $version\"" <(zcat "$page") || e2e_fail "$page does not name version $version"
  done
  [ "$(man -w "$name")" = "/usr/share/man/man1/$name.1.gz" ] || e2e_fail "man does not find the page of $name"
  [ "$(man -L ru -w "$name")" = "/usr/share/man/ru/man1/$name.1.gz" ] || e2e_fail "man -L ru does not find the Russian page of $name"
  if [ "$name" != zemras ]; then
    told="$("$program" --version)" || e2e_fail "$program --version failed"
    [ "${told##* }" = "$version" ] || e2e_fail "$program --version says \"$told\", the package is $version"
  fi
done
for page in $(grep '^/usr/share/man/' "$E2E_TMP/files"); do
  MANWIDTH=80 man --warnings -E UTF-8 -l "$page" >"$E2E_TMP/page" 2>"$E2E_TMP/page.err" ||
    e2e_fail "man -l $page failed: $(cat "$E2E_TMP/page.err")"
  [ ! -s "$E2E_TMP/page.err" ] || e2e_fail "man -l $page warns: $(cat "$E2E_TMP/page.err")"
  grep -Eq '^(NAME|ИМЯ)$' "$E2E_TMP/page" || e2e_fail "$page renders without its name section"
done

# The installed route program writes a bill of each type: the libraries
# and plugins it needs at run time are there.
if has_file /usr/bin/zemras-route; then
  for type in csv xlsx pdf; do
    bill="$E2E_TMP/bill.$type"
    /usr/bin/zemras-route --export-filename="$bill" --pipe=plastic --bottom-width=1,2 --slope=0,5 \
      --diameter=315 --sand=0,1 "$here/route.csv" 2>"$E2E_TMP/route.err" ||
      e2e_fail "zemras-route did not write a $type bill: $(cat "$E2E_TMP/route.err")"
  done
  grep -q '^Итого;;;50;' "$E2E_TMP/bill.csv" || e2e_fail "the CSV bill has no total of 50 m: $(cat "$E2E_TMP/bill.csv")"
  /usr/bin/python3 -c 'import sys, openpyxl; sys.exit("Ведомость" not in openpyxl.load_workbook(sys.argv[1]).sheetnames)' \
    "$E2E_TMP/bill.xlsx" || e2e_fail "the XLSX bill has no sheet \"Ведомость\""
  pdftotext "$E2E_TMP/bill.pdf" "$E2E_TMP/bill.txt"
  grep -q 'Ведомость объемов земляных работ' "$E2E_TMP/bill.txt" || e2e_fail "the PDF bill has no title"
fi

# Desktop entries: valid, named in English with a Russian name beside it,
# each starting an installed program with an installed icon.
for entry in $(grep '^/usr/share/applications/.*\.desktop$' "$E2E_TMP/files"); do
  report="$(desktop-file-validate "$entry" 2>&1)" || e2e_fail "desktop-file-validate $entry: $report"
  [ -z "$report" ] || e2e_fail "desktop-file-validate $entry: $report"
  for key in Name GenericName Comment Keywords; do
    grep -qP "^$key=[^\\p{Cyrillic}]+\$" "$entry" || e2e_fail "$entry has no $key in English"
    grep -qP "^$key\\[ru\\]=.*\\p{Cyrillic}" "$entry" || e2e_fail "$entry has no $key[ru] in Russian"
  done
  exec_line="$(sed -n 's/^Exec=//p' "$entry" | head -n1)"
  has_file "/usr/bin/${exec_line%% *}" || e2e_fail "$entry starts \"$exec_line\", not an installed program"
  icon="$(sed -n 's/^Icon=//p' "$entry" | head -n1)"
  grep -q "^/usr/share/icons/hicolor/256x256/apps/$icon\.png$" "$E2E_TMP/files" ||
    e2e_fail "$entry names the icon \"$icon\", installed in no 256x256 size"
done

# File types: each one the package defines is in the system's type database,
# and each desktop entry is registered for the types it opens (dpkg's
# triggers run both updates).
mime_types=() mime_openers=()
for xml in $(grep '^/usr/share/mime/packages/.*\.xml$' "$E2E_TMP/files"); do
  mime_types+=($(sed -n 's/.*<mime-type type="\([^"]*\)".*/\1/p' "$xml"))
done
for entry in $(grep '^/usr/share/applications/.*\.desktop$' "$E2E_TMP/files"); do
  for type in $(sed -n 's/^MimeType=//p' "$entry" | tr ';' ' '); do mime_openers+=("$type=$(basename "$entry")"); done
done
for type in "${mime_types[@]}"; do
  grep -qx -- "$type" /usr/share/mime/types || e2e_fail "the file type $type is not in /usr/share/mime/types"
done
for opener in "${mime_openers[@]}"; do
  grep -Eq -- "^${opener%%=*}=(.*;)?${opener#*=}(;|\$)" /usr/share/applications/mimeinfo.cache ||
    e2e_fail "${opener#*=} is not registered for ${opener%%=*} in mimeinfo.cache"
done

# AppStream metainfo: valid without a single remark, for this version,
# launching an installed desktop entry.
for metainfo in $(grep '^/usr/share/metainfo/.*\.xml$' "$E2E_TMP/files"); do
  report="$(appstreamcli validate --no-net --strict "$metainfo" 2>&1)" || e2e_fail "appstreamcli validate $metainfo: $report"
  grep -q "<release version=\"$version\"" "$metainfo" || e2e_fail "$metainfo has no release $version"
  launchable="$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$metainfo")"
  has_file "/usr/share/applications/$launchable" || e2e_fail "$metainfo launches \"$launchable\", not installed"
done

# The installed program: the splash alone, then the main window with its
# title; Alt+F4 ends it.
export LC_ALL=ru_RU.UTF-8 LANG=ru_RU.UTF-8
splash_mapped() {
  local wid
  for wid in $(xdotool search --onlyvisible --pid "$APP_PID" 2>/dev/null); do
    [ "$(xdotool getwindowgeometry "$wid" | sed -n 's/^ *Geometry: //p')" = 449x338 ] && return 0
  done
  return 1
}
e2e_start_display
e2e_start_app
e2e_poll 10 splash_mapped || e2e_fail "$ZEMRAS_BIN showed no splash"
[ -z "$(e2e_visible_window_named "$E2E_MAIN_TITLE")" ] || e2e_fail "the main window shows beside the splash"
e2e_shot package-splash
e2e_wait_main_window 10
[ "$(xdotool getwindowname "$MAIN_WID")" = 'Программа "ЗЕМРАС"' ] || e2e_fail "the main window's title"
e2e_poll 3 eval '! splash_mapped' || e2e_fail "the splash stays beside the main window"
e2e_shot package-main
# Alt+F4 goes to the focused window: the splash's end may leave none.
xdotool windowactivate --sync "$MAIN_WID"
e2e_key alt+F4
e2e_wait_app_exit 10

# Every other menu entry, started as a desktop starts it, shows a window of
# its installed program; Alt+F4 ends it.
window_of() {
  local wid pid
  for wid in $(xdotool search --onlyvisible --name . 2>/dev/null); do
    pid="$(xdotool getwindowpid "$wid" 2>/dev/null)" || continue
    if [ "$(readlink "/proc/$pid/exe")" = "$1" ]; then MAIN_WID="$wid" APP_PID="$pid" && return 0; fi
  done
  return 1
}
for entry in $(grep '^/usr/share/applications/.*\.desktop$' "$E2E_TMP/files"); do
  [ "$entry" != /usr/share/applications/zemras.desktop ] || continue
  program="/usr/bin/$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry" | head -n1)"
  gio launch "$entry" >"$E2E_TMP/app.log" 2>&1 || e2e_fail "gio launch $entry failed"
  e2e_poll 20 window_of "$program" || e2e_fail "$entry showed no window of $program"
  E2E_PIDS+=("$APP_PID")
  e2e_log "$(basename "$entry"): \"$(xdotool getwindowname "$MAIN_WID")\""
  e2e_shot "package-$(basename "$entry" .desktop)"
  xdotool windowactivate --sync "$MAIN_WID"
  e2e_key alt+F4
  e2e_wait_app_exit 5
done
export LC_ALL=C.UTF-8 LANG=C.UTF-8

# --- Purged: dpkg forgets it, and no file or directory of it is left.
e2e_log "purging"
apt_get purge zemras
! present || e2e_fail "dpkg still knows zemras after the purge"
for path in "${files[@]}"; do
  [ ! -e "$path" ] || e2e_fail "$path is left after the purge"
done
for path in "${dirs[@]}"; do
  [ ! -d "$path" ] || [ -n "$(ls -A "$path")" ] || e2e_fail "the empty directory $path is left after the purge"
done
for type in "${mime_types[@]}"; do
  ! grep -qx -- "$type" /usr/share/mime/types || e2e_fail "the file type $type is left in /usr/share/mime/types"
done
for opener in "${mime_openers[@]}"; do
  ! grep -Eq -- "[=;]${opener#*=}(;|\$)" /usr/share/applications/mimeinfo.cache ||
    e2e_fail "${opener#*=} is left registered in mimeinfo.cache"
done
traces | diff -u "$E2E_TMP/traces-before" - >&2 || e2e_fail "paths named after the program are left after the purge (+)"

e2e_log "passed in $((SECONDS - started)) s (package built in $((built - started)) s)"
