#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Scribix developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Checks the Debian package's control fields, its exact file list with owners and
# modes, its configuration files and the files themselves.
# usage: package_contents.sh PACKAGE VERSION
set -euo pipefail
deb=$1 version=$2
fail=0
problem() { echo "FAIL: $*"; fail=1; }
field() { dpkg-deb -f "$deb" "$1"; }

[ "$(field Package)" = scribix ] || problem "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || problem "Version is '$(field Version)', want $version"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || problem "Architecture is '$(field Architecture)'"
[ "$(field Recommends)" = "hunspell-en-us, hardinfo, cups" ] || problem "Recommends is '$(field Recommends)'"
depends=$(field Depends)
# Computed from the linked libraries (with their versions), plus the SVG plugins.
for lib in 'libc6 (>= ' 'libqt6core6 (>= ' 'libqt6gui6 (>= ' 'libqt6widgets6 (>= ' libqt6svg6; do
  [[ "$depends" == *"$lib"* ]] || problem "Depends lacks '$lib': $depends"
done

expected=$(cat <<'LIST'
-rw-r--r-- ./etc/scribix/registry.reg
-rw-r--r-- ./usr/share/applications/scribix.desktop
-rw-r--r-- ./usr/share/doc/scribix/changelog.gz
-rw-r--r-- ./usr/share/doc/scribix/copyright
-rw-r--r-- ./usr/share/icons/hicolor/128x128/apps/scribix.png
-rw-r--r-- ./usr/share/icons/hicolor/16x16/apps/scribix.png
-rw-r--r-- ./usr/share/icons/hicolor/32x32/apps/scribix.png
-rw-r--r-- ./usr/share/icons/hicolor/48x48/apps/scribix.png
-rw-r--r-- ./usr/share/icons/hicolor/64x64/apps/scribix.png
-rw-r--r-- ./usr/share/icons/hicolor/scalable/apps/scribix.svg
-rw-r--r-- ./usr/share/man/man1/scribix.1.gz
-rw-r--r-- ./usr/share/metainfo/io.github.scribix.Scribix.metainfo.xml
-rwxr-xr-x ./usr/bin/scribix
LIST
)
listing=$(dpkg-deb -c "$deb")
files=$(awk '$1 !~ /^d/ { print $1, $6 }' <<<"$listing" | sort -k2)
diff <(sort -k2 <<<"$expected") <(echo "$files") >/dev/null || {
  problem "file list differs (< expected, > packaged):"; diff <(sort -k2 <<<"$expected") <(echo "$files") || true; }
awk '$2 != "root/root" { print }' <<<"$listing" | grep . && problem "files not owned by root"
awk '$1 ~ /^d/ && $1 != "drwxr-xr-x" { print }' <<<"$listing" | grep . && problem "directory modes"

# Every file under /etc is a configuration file that an upgrade keeps, and every
# configuration file is in the package.
conffiles=$(dpkg-deb -I "$deb" conffiles 2>/dev/null || true)
etc_files=$(awk '$1 !~ /^d/ && $6 ~ /^\.\/etc\// { print substr($6, 2) }' <<<"$listing" | sort)
[ "$(sort <<<"$conffiles")" = "$etc_files" ] || problem "conffiles '$conffiles', files under /etc '$etc_files'"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
dpkg-deb -x "$deb" "$tmp"
# Stripped, and no run path left pointing into a build tree.
readelf -S "$tmp/usr/bin/scribix" | grep -q '\.debug_' && problem "the binary carries debug sections"
readelf -d "$tmp/usr/bin/scribix" | grep -E 'RPATH|RUNPATH' && problem "the binary has a run path"
for size in 16 32 48 64 128; do
  png=$tmp/usr/share/icons/hicolor/${size}x${size}/apps/scribix.png
  [ -f "$png" ] || continue # already reported with the file list
  [ "$(identify -format '%wx%h' "$png")" = "${size}x${size}" ] || problem "$png is $(identify -format '%wx%h' "$png")"
  # At least a fifth of the square is drawn: the rendering did not come out empty.
  covered=$(convert "$png" -alpha extract -format '%[fx:mean>0.2]' info:)
  [ "$covered" = 1 ] || problem "$png is nearly transparent"
done

# The changelog speaks of this version, and the manual page is one that man can read.
logged=$(zcat "$tmp/usr/share/doc/scribix/changelog.gz" | dpkg-parsechangelog -l- -SVersion 2>&1 || true)
[ "$logged" = "$version" ] || problem "the package's changelog is at version '$logged', want $version"
man_out=$(MANWIDTH=80 man -l "$tmp/usr/share/man/man1/scribix.1.gz" 2>&1 >/dev/null || echo "man failed")
[ -z "$man_out" ] || problem "man scribix: $man_out"
zcat "$tmp/usr/share/man/man1/scribix.1.gz" | grep -q "Scribix $version" || problem "the manual page is not of version $version"

[ "$fail" -eq 0 ] && echo "contents: fields, $(wc -l <<<"$files") files, conffiles and icons as expected"
exit "$fail"
