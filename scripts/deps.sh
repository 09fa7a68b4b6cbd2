#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Scribix developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs the Debian packages that Scribix needs to build, run and test.
# This file owns the package list; it installs only what is missing.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev
  # printing: Qt's PDF output (Qt PrintSupport is part of qt6-base-dev), libcups to
  # queue and cancel jobs, a fixed-pitch font that covers accented letters and the euro
  libcups2-dev fonts-dejavu-core
  # run: the X platform plugin and SVG icon engine
  qt6-qpa-plugins libqt6svg6
  # spelling: Enchant 2 (its providers, hunspell's among them, come with the library)
  # and the en_US dictionary; the tests check with it
  libenchant-2-dev libenchant-2-2 hunspell-en-us
  # test: a real X server and a way to drive it, screenshots
  xvfb xauth xdotool x11-utils imagemagick python3 python3-xlib
  # test: reading the windows from outside through the accessibility bus
  dbus-daemon dbus-bin at-spi2-core python3-pyatspi
  # test: a real print server with a queue that writes PDFs, and a way to read them
  cups cups-bsd printer-driver-cups-pdf poppler-utils
  # fuzz targets: clang with libFuzzer and the sanitizer runtimes
  clang-14 libclang-rt-14-dev
  # style: the test command holds the tree to the committed .clang-format and .clang-tidy
  clang-format clang-tidy
  # test: the program without sanitizers under Valgrind's memcheck
  valgrind
  # test: read the clipboard from outside the program
  xclip
  # test: locale sources for localedef, to build a single-byte locale (ISO-8859-1)
  locales
  # package: the Debian package's dependencies and its checks, the desktop entry and
  # AppStream validators
  dpkg-dev binutils desktop-file-utils appstream
  # package: Debian's package checker, a reader for the manual page, and gio, which
  # says what a file manager offers for a file type
  lintian man-db libglib2.0-bin
  # test: the licence of every file, checked by the REUSE tool
  reuse
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "Installing missing packages: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
