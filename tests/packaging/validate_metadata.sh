#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Scribix developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Validates the desktop entry and the AppStream metadata as installed, and checks that
# they, the changelog and the build agree on the program's name and version.
# usage: validate_metadata.sh DESKTOP_ENTRY METAINFO CHANGELOG VERSION
set -euo pipefail
desktop=$1 metainfo=$2 changelog=$3 version=$4
fail=0
problem() { echo "FAIL: $*"; fail=1; }

out=$(desktop-file-validate "$desktop" 2>&1) || true
[ -z "$out" ] || problem "desktop-file-validate: $out"
# One file at a time, of the plain-text type that every text type derives from.
mime_types=$(sed -n 's/^MimeType=//p' "$desktop")
[ "$mime_types" = "text/plain;" ] || problem "MimeType is '$mime_types', want 'text/plain;'"
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
[ "$exec_line" = "scribix %f" ] || problem "Exec is '$exec_line', want 'scribix %f': one file"

appstreamcli validate --no-net "$metainfo" || problem "appstreamcli validate"
grep -qx '  <project_license>GPL-3.0-or-later</project_license>' "$metainfo" || problem "metainfo's project_license"
grep -qx '  <metadata_license>CC0-1.0</metadata_license>' "$metainfo" || problem "metainfo's metadata_license"
id=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$metainfo")
[ "$id" = "$(basename "$desktop")" ] || problem "metainfo launches '$id', the entry is $(basename "$desktop")"
grep -q '<screenshot type="default">' "$metainfo" || problem "metainfo has no default screenshot"
newest=$(grep -o '<release version="[^"]*"' "$metainfo" | head -n1 | cut -d'"' -f2 || true)
[ "$newest" = "$version" ] || problem "metainfo's newest release is '$newest', the build's version is $version"
logged=$(grep -o '^## \[[0-9][^]]*\]' "$changelog" | head -n1 | tr -d '#[] ' || true)
[ "$logged" = "$version" ] || problem "CHANGELOG's newest release is '$logged', the build's version is $version"

[ "$fail" -eq 0 ] && echo "metadata: desktop entry and AppStream valid, version $version everywhere"
exit "$fail"
