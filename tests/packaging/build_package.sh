#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Scribix developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the Debian package with the README's command and copies it to OUTPUT.
# usage: build_package.sh SOURCE_DIR OUTPUT
set -euo pipefail
source_dir=$1 output=$2
deb=$(bash "$source_dir/scripts/package.sh" | tail -n1)
[ -f "$deb" ] || { echo "FAIL: package.sh named no package ('$deb')"; exit 1; }
cp "$deb" "$output"
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"
