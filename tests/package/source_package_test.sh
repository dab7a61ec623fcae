#!/usr/bin/env bash
# The source package as a Debian builder takes it: built twice from the last
# commit under different umasks (the two must be identical), then, in a
# minimal Debian 12 chroot made by debootstrap, unpacked from its .dsc, its
# Build-Depends installed with apt-get build-dep and built by a user without
# root with dpkg-buildpackage, the core's tests included (no nocheck). The
# .deb is installed there and a new user exports the packaged sample route;
# piuparts installs and purges it (leftovers, adequate). The arm64 package is
# cross-built the same way in a chroot of its own, installed there, and its
# zemras-route run under qemu-user (no binfmt registration) must write the
# sample route's CSV bill byte for byte as the amd64 one. lintian checks the
# two packages.
#
# The chroots (debootstrap, then each architecture's Build-Depends as an
# overlay layer) and piuparts' base tarball are kept in ZEMRAS_TEST_CACHE
# (/var/cache/zemras-tests): made anew when missing, older than 7 days, or,
# for the chroots, when the Build-Depends change. Every run works on a
# throw-away overlay of them. Needs root (chroot, mounts); exits 77 (skipped)
# without it. Prints the time of each step.
#   bash tests/package/source_package_test.sh      JOBS=N: parallel jobs
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
name=source_package_test
skip() { echo "$name: SKIPPED: $*" >&2; exit 77; }
log() { echo "$name: $*" >&2; }
fail() { log "FAILED: $*"; exit 1; }

[ "$(id -u)" -eq 0 ] || skip "chroots and mounts need root"
for tool in debootstrap piuparts adequate qemu-aarch64 dpkg-buildpackage lintian; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps installs it)"
done

export LC_ALL=C.UTF-8 LANG=C.UTF-8
suite=bookworm
mirror=http://deb.debian.org/debian
cross_arch=arm64
max_age_days=7
jobs="${JOBS:-$(nproc)}"
cache="${ZEMRAS_TEST_CACHE:-/var/cache/zemras-tests}"
out="${ZEMRAS_SOURCE_PACKAGE_DIR:-$root/build/source-package}"
# Bumped when the way the chroots are made changes, so that old ones go.
recipe="chroot-recipe-1 $suite $mirror buildd $cross_arch crossbuild-essential-$cross_arch"

mkdir -p "$cache"
rm -rf --one-file-system "$out"
mkdir -p "$out"
# One run at a time uses the cache.
exec 9>"$cache/lock"
flock 9

# --- Steps, timed; each one's output in $out/<step>.log. A step runs in a
# subshell that stops at its first failing command and undoes the mounts it
# made; what it leaves is on disk.
started=$SECONDS
timings=()
step() {
  local title="$1" logname="$2" begin=$SECONDS keep="${#mounts[@]}" status
  shift 2
  log "$title"
  set +e
  (set -e; trap "unmount_from $keep" EXIT; "$@") >"$out/$logname.log" 2>&1
  status=$?
  set -e
  if [ "$status" -ne 0 ]; then
    tail -n 60 "$out/$logname.log" >&2
    fail "$title (log: $out/$logname.log)"
  fi
  timings+=("$(printf '%5d s  %s' $((SECONDS - begin)) "$title")")
}

# --- Mounts: each one remembered, all undone on exit, the last first.
mounts=()
mount_at() {
  mount "$@"
  mounts+=("${*: -1}")
}
unmount_from() {
  local keep="$1"
  while [ "${#mounts[@]}" -gt "$keep" ]; do
    local target="${mounts[-1]}"
    umount "$target" 2>/dev/null || umount -l "$target"
    unset 'mounts[-1]'
  done
}
runs=()
cleanup() {
  unmount_from 0
  # --one-file-system: never into a mount that is somehow still there.
  local run
  for run in "${runs[@]}"; do rm -rf --one-file-system "$run"; done
}
trap cleanup EXIT
trap 'exit 130' INT TERM
# What a run that was killed left: its mounts, then its folders.
for stale in "$cache"/run.* "$cache"/new-chroots; do
  [ -e "$stale" ] || continue
  findmnt -rn -o TARGET | grep -F "$stale/" | sort -r | while read -r target; do umount -l "$target"; done
  rm -rf --one-file-system "$stale"
done

# What a command in a chroot needs: /proc, the devices, a resolver.
mount_system() {
  mount_at -t proc proc "$1/proc"
  mount_at --bind /dev "$1/dev"
  mount_at --bind /dev/pts "$1/dev/pts"
  cp -L /etc/resolv.conf "$1/etc/resolv.conf"
}
in_chroot() {
  local dir="$1"
  shift
  chroot "$dir" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LC_ALL=C.UTF-8 \
    DEBIAN_FRONTEND=noninteractive "$@"
}
as_user() {
  local dir="$1" user="$2"
  shift 2
  chroot "$dir" /usr/bin/env -i PATH=/usr/bin:/bin HOME="/home/$user" USER="$user" LOGNAME="$user" LC_ALL=C.UTF-8 \
    setpriv --reuid="$user" --regid="$user" --init-groups "$@"
}
apt_in() {
  local dir="$1"
  shift
  in_chroot "$dir" apt-get -y -q -o APT::Install-Recommends=false "$@"
}
# A throw-away chroot with the system mounted: the cached layers (the first
# on top) under an empty overlay. Sets the variable named first to its root.
overlay_chroot() {
  local var="$1" run lower
  shift
  run="$(mktemp -d "$cache/run.XXXXXX")"
  runs+=("$run")
  chmod 755 "$run"  # the test's users reach the chroot from outside too
  mkdir -p "$run/upper" "$run/work" "$run/root"
  lower="$(IFS=:; echo "$*")"
  mount_at -t overlay overlay -o "lowerdir=$lower,upperdir=$run/upper,workdir=$run/work" "$run/root"
  mount_system "$run/root"
  printf -v "$var" %s "$run/root"
}
older_than_max_age() {
  [ -n "$(find "$1" -maxdepth 0 -mtime +$((max_age_days - 1)) 2>/dev/null)" ]
}

# --- The source package of the last commit, twice: identical whatever the
# umask.
source_package() {
  local mask commit
  commit="$(git -C "$root" rev-parse HEAD 2>/dev/null || true)"  # none outside git
  for mask in 002 022; do
    (umask "$mask" && COMMIT="$commit" bash "$root/scripts/build-package" --source "$out/source-$mask") || return 1
  done
  local file
  for file in $(cd "$out/source-022" && ls zemras_*.dsc zemras_*.tar.*); do
    cmp "$out/source-002/$file" "$out/source-022/$file" && continue
    echo "$file differs between umask 002 and 022"
    case "$file" in *.tar.*) diff <(tar -tvf "$out/source-002/$file") <(tar -tvf "$out/source-022/$file") | head -n 20 ;; esac
    return 1
  done
}
step "source package, built under umask 002 and 022: identical" source source_package
dsc="$(ls "$out/source-022"/zemras_*.dsc)"
version="$(sed -n 's/^Version: //p' "$dsc")"
build_depends="$(sed -n 's/^Build-Depends: //p' "$dsc")"
[ -n "$build_depends" ] || fail "$dsc has no Build-Depends"

# --- The cached chroots: the base, and a layer of each architecture's
# Build-Depends as apt-get build-dep installs them from this .dsc.
key="$(printf '%s\n%s\n' "$recipe" "$build_depends" | sha256sum | cut -c1-16)"
chroots="$cache/chroots-$key"
if [ -d "$chroots" ] && older_than_max_age "$chroots/made"; then
  log "the chroots are older than $max_age_days days: made anew"
  rm -rf --one-file-system "$chroots"
fi
make_base() {
  debootstrap --variant=buildd "$suite" "$1/base" "$mirror"
  in_chroot "$1/base" apt-get clean  # the downloaded packages are not kept
}
# $1 the chroots' folder, $2 the layer's name, then the commands that fill it.
make_layer() {
  local dir="$1" layer="$2" keep="${#mounts[@]}"
  shift 2
  mkdir -p "$dir/$layer" "$dir/$layer.work" "$dir/$layer.root"
  mount_at -t overlay overlay -o "lowerdir=$dir/base,upperdir=$dir/$layer,workdir=$dir/$layer.work" "$dir/$layer.root"
  mount_system "$dir/$layer.root"
  cp "$dsc" "$dir/$layer.root/tmp/"
  "$@" "$dir/$layer.root" "/tmp/$(basename "$dsc")"
  rm -f "$dir/$layer.root/tmp/$(basename "$dsc")" "$dir/$layer.root/etc/resolv.conf"
  in_chroot "$dir/$layer.root" apt-get clean
  unmount_from "$keep"
  rm -rf --one-file-system "$dir/$layer.work" "$dir/$layer.root"
}
native_build_depends() {
  apt_in "$1" build-dep "$2"
}
cross_build_depends() {
  in_chroot "$1" dpkg --add-architecture "$cross_arch"
  apt_in "$1" update
  apt_in "$1" install "crossbuild-essential-$cross_arch"
  apt_in "$1" build-dep --host-architecture "$cross_arch" "$2"
}
make_chroots() {
  local new="$cache/new-chroots"
  rm -rf --one-file-system "$new" "$cache"/chroots-*
  mkdir -p "$new"
  make_base "$new"
  make_layer "$new" native native_build_depends
  make_layer "$new" cross cross_build_depends
  touch "$new/made"
  mv "$new" "$chroots"
}
if [ ! -f "$chroots/made" ]; then
  step "chroots made: debootstrap $suite, the Build-Depends of amd64 and of $cross_arch" chroots make_chroots
fi

# --- amd64: unpacked from the .dsc, built by a user, installed, run by
# another user.
overlay_chroot native "$chroots/native" "$chroots/base"
# $1 the chroot; $2 the architecture to build for, when not the chroot's own.
build_in() {
  local dir="$1" apt_host=() dpkg_host=()
  if [ -n "${2:-}" ]; then apt_host=(--host-architecture "$2") dpkg_host=(--host-arch="$2"); fi
  in_chroot "$dir" useradd --create-home builder
  mkdir -p "$dir/build"
  cp "$out/source-022"/zemras_* "$dir/build/"
  chown -R --reference="$dir/home/builder" "$dir/build"
  as_user "$dir" builder sh -c "cd /build && dpkg-source -x $(basename "$dsc") zemras"
  # The layer holds the Build-Depends already: apt-get finds them all there.
  apt_in "$dir" build-dep "${apt_host[@]}" "/build/$(basename "$dsc")"
  as_user "$dir" builder env DEB_BUILD_OPTIONS="parallel=$jobs" \
    sh -c 'cd /build/zemras && exec dpkg-buildpackage -us -uc -b "$@"' sh "${dpkg_host[@]}"
}
step "amd64: apt-get build-dep, dpkg-buildpackage -b (core tests run)" build-amd64 build_in "$native"
grep -q '100% tests passed' "$out/build-amd64.log" || fail "the amd64 build ran no core tests (log: $out/build-amd64.log)"
deb="$native/build/zemras_${version}_amd64.deb"
cp "$deb" "$out/"

export_bill() {
  local dir="$1"
  in_chroot "$dir" useradd --create-home tester
  local type
  for type in csv xlsx pdf; do
    as_user "$dir" tester zemras-route --export-filename="/home/tester/bill.$type" \
      "/usr/share/doc/zemras/examples/route.zroute" || return 1
    [ -s "$dir/home/tester/bill.$type" ] || { echo "no $type bill written"; return 1; }
  done
  grep -q '^Итого;' "$dir/home/tester/bill.csv" || { echo "the CSV bill has no total:"; cat "$dir/home/tester/bill.csv"; return 1; }
}
# The package lists are fetched afresh: a cached chroot's may name versions
# the mirror no longer has.
install_and_run() {
  apt_in "$1" update
  apt_in "$1" install "/build/$(basename "$deb")"
  export_bill "$1"
}
step "amd64: installed with apt-get, the sample route exported by a new user" run-amd64 install_and_run "$native"
cp "$native/home/tester/bill.csv" "$out/bill-amd64.csv"

# --- piuparts: install, purge, leftovers, adequate, on a base tarball of its
# own (made by piuparts itself).
piuparts_base="$cache/piuparts-$suite.tgz"
if [ -f "$piuparts_base" ] && older_than_max_age "$piuparts_base"; then
  log "piuparts' base tarball is older than $max_age_days days: made anew"
  rm -f "$piuparts_base"
fi
run_piuparts() {
  local base=(--basetgz="$piuparts_base")
  if [ ! -f "$piuparts_base" ]; then
    base=(--save="$piuparts_base.new")
  fi
  piuparts --distribution="$suite" --mirror="$mirror" --tmpdir="$cache" "${base[@]}" "$out/$(basename "$deb")" || return 1
  if [ -f "$piuparts_base.new" ]; then mv "$piuparts_base.new" "$piuparts_base"; fi
}
rm -f "$piuparts_base.new"
step "piuparts: install, purge, leftovers, adequate" piuparts run_piuparts
grep -q 'PASS: All tests' "$out/piuparts.log" || fail "piuparts did not pass all tests (log: $out/piuparts.log)"

# --- arm64: cross-built the same way, installed in its chroot, run under
# qemu-user with that chroot as the library root.
overlay_chroot cross "$chroots/cross" "$chroots/base"
step "$cross_arch: apt-get build-dep -a$cross_arch, dpkg-buildpackage -a$cross_arch -b" build-$cross_arch build_in "$cross" "$cross_arch"
cross_deb="$cross/build/zemras_${version}_$cross_arch.deb"
cp "$cross_deb" "$out/"
run_under_qemu() {
  apt_in "$1" update
  apt_in "$1" install "/build/$(basename "$cross_deb")"
  [ "$(in_chroot "$1" dpkg-query -W -f='${Architecture}' zemras)" = "$cross_arch" ] ||
    { echo "the installed zemras is not the $cross_arch one"; return 1; }
  in_chroot "$1" useradd --create-home tester
  local uid gid
  uid="$(in_chroot "$1" id -u tester)" gid="$(in_chroot "$1" id -g tester)"
  # The host's qemu, as the new user; every absolute path the program opens
  # is looked up in the chroot first.
  setpriv --reuid="$uid" --regid="$gid" --clear-groups env -i PATH=/usr/bin:/bin LC_ALL=C.UTF-8 HOME=/nonexistent \
    qemu-aarch64 -L "$1" "$1/usr/bin/zemras-route" --export-filename=- /usr/share/doc/zemras/examples/route.zroute \
    >"$out/bill-$cross_arch.csv"
}
step "$cross_arch: installed with apt-get, the sample route exported under qemu-aarch64" run-$cross_arch run_under_qemu "$cross"
cmp "$out/bill-amd64.csv" "$out/bill-$cross_arch.csv" ||
  { diff "$out/bill-amd64.csv" "$out/bill-$cross_arch.csv" >&2 || true; fail "the $cross_arch bill differs from the amd64 one"; }

# The packages the chroots built pass lintian as the one of build-package.
lintian_debs() {
  lintian --fail-on error,warning --display-info "$out/$(basename "$deb")" "$out/$(basename "$cross_deb")"
}
step "lintian on the amd64 and $cross_arch packages" lintian lintian_debs

log "passed in $((SECONDS - started)) s; the steps:"
printf '%s\n' "${timings[@]}" >&2
