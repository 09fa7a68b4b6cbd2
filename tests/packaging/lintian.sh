#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Scribix developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs Debian's package checker on the package: no error and no warning. The
# informational and pedantic tags are printed for the log, without failing.
# usage: lintian.sh PACKAGE
set -euo pipefail
deb=$1
out=$(mktemp)
trap 'rm -f "$out"' EXIT
status=0
lintian --display-info --pedantic --display-experimental --fail-on error,warning "$deb" >"$out" 2>&1 || status=$?
cat "$out"
if [ "$status" -ne 0 ]; then
  echo "FAIL: lintian reports errors or warnings (status $status)"
  exit 1
fi
echo "lintian: no error and no warning, $(grep -cE '^[IPX]: ' "$out" || true) informational, pedantic or experimental tags"
