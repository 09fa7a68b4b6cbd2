#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Scribix developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs the Debian package into a temporary root with dpkg, starts the installed
# binary far enough to see its window, closes it, and removes and purges the package,
# checking that configuration files survive a reinstall and removal but not a purge.
# usage: package_installs.sh PACKAGE
set -euo pipefail
deb=$(realpath "$1")

if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP: installing with dpkg, even into a temporary root, needs root"
  exit 77
fi
problems=()
problem() { echo "FAIL: $*"; problems+=("$*"); }
source "$(dirname "$0")/../support/harness.sh"
harness_begin
work=$harness_dir
root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
dpkg_root() { dpkg --root="$root" --log=/dev/null "$@" >"$work/dpkg.out" 2>&1 || { cat "$work/dpkg.out"; return 1; }; }
# Files outside dpkg's own database.
installed() { (cd "$root" && find . -path ./var/lib/dpkg -prune -o "$@" -print | sort); }

# Its dependencies resolve on this system; the temporary root has no libraries, so
# dpkg installs there without checking them.
apt-get install --simulate --no-install-recommends "$deb" >"$work/apt.out" 2>&1 || {
  cat "$work/apt.out"; problem "apt cannot satisfy the package's dependencies"; }
dpkg_root --force-depends -i "$deb" || harness_fail "dpkg could not install the package"

# The desktop entry starts a program that is there and shows an icon that is there.
entry=$root/usr/share/applications/scribix.desktop
program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
icon=$(sed -n 's/^Icon=//p' "$entry")
[ -x "$root/usr/bin/$program" ] || harness_fail "Exec=$program is not installed in /usr/bin"
[ -f "$root/usr/share/icons/hicolor/48x48/apps/$icon.png" ] && [ -f "$root/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] ||
  problem "Icon=$icon is not in the hicolor theme"

# A file manager offers it under "Open With" for plain text, once the desktop database
# that the package's trigger would update lists the entry (and TryExec finds the program).
update-desktop-database "$root/usr/share/applications"
offered=$(PATH=$root/usr/bin:$PATH XDG_DATA_DIRS=$root/usr/share XDG_DATA_HOME=$work/none XDG_CONFIG_HOME=$work/none XDG_CONFIG_DIRS=$work/none \
  gio mime text/plain 2>&1 || true)
sed -n '/^Registered applications:/,/^[^[:space:]]/p' <<<"$offered" | grep -qx $'\tscribix.desktop' ||
  problem "gio mime text/plain does not offer scribix.desktop: $offered"
rm -f "$root/usr/share/applications/mimeinfo.cache"

# The installed binary, as a desktop starts it from the entry: its window opens and
# it closes cleanly.
harness_launch Scribix "$root/usr/bin/$program"
harness_close "$harness_window"
harness_wait_exit "its window was closed"

# An administrator's change to a configuration file survives reinstalling the package
# and removing it; purging takes it away with everything else.
conffiles=$(dpkg-deb -I "$deb" conffiles 2>/dev/null || true)
for f in $conffiles; do
  echo "; changed by the administrator" >>"$root$f"
done
dpkg_root --force-depends -i "$deb" || problem "dpkg could not reinstall the package"
for f in $conffiles; do
  tail -n1 "$root$f" | grep -q '^; changed by the administrator$' || problem "reinstalling overwrote $f"
done
dpkg_root -r scribix || problem "dpkg could not remove the package"
left=$(installed -type f)
want=$(for f in $conffiles; do echo ".$f"; done | sort)
[ "$left" = "$want" ] || problem "after removal, left: '$left', want the configuration files '$want'"
dpkg_root -P scribix || problem "dpkg could not purge the package"
left=$(installed -mindepth 1 -not -path ./var -not -path ./var/lib)
[ -z "$left" ] || problem "after purging, left: $left"

((${#problems[@]} == 0)) || exit 1
echo "installs: dpkg installed it, its window opened and closed, $(wc -w <<<"$conffiles") configuration files kept until purged"
