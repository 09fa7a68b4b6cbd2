#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The Scribix developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Runs clang-format or clang-tidy, with the committed configuration, over the
project's own C++ sources and fails on any difference or finding, naming each.

  check_style.py format SOURCE_DIR
  check_style.py tidy SOURCE_DIR BUILD_DIR   (the files of BUILD_DIR's compile database)
"""
import concurrent.futures
import json
import os
import subprocess
import sys

OWN_FOLDERS = ("src", "tests", "bench", "packaging")


def own_sources(source_dir):
    for folder in OWN_FOLDERS:
        for root, _, files in os.walk(os.path.join(source_dir, folder)):
            for name in sorted(files):
                if name.endswith((".cpp", ".h")):
                    yield os.path.join(root, name)


def check_format(source_dir):
    files = sorted(own_sources(source_dir))
    result = subprocess.run(["clang-format", "--dry-run", "--Werror", *files],
                            capture_output=True, text=True)
    sys.stdout.write(result.stderr)
    if result.returncode != 0:
        print("clang-format would change the files above; run: clang-format -i FILE")
        return 1
    print(f"clang-format: {len(files)} files as formatted")
    return 0


def check_tidy(source_dir, build_dir):
    with open(os.path.join(build_dir, "compile_commands.json")) as f:
        database = json.load(f)
    build_dir = os.path.realpath(build_dir)
    own = {os.path.realpath(p) for p in own_sources(source_dir)}
    files = sorted({os.path.realpath(e["file"]) for e in database} & own)
    files = [p for p in files if not p.startswith(build_dir + os.sep)]

    def tidy(path):
        run = subprocess.run(["clang-tidy", "-p", build_dir, "--quiet", path],
                             capture_output=True, text=True)
        return path, run.returncode, run.stdout

    findings = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        for path, code, out in pool.map(tidy, files):
            if "warning:" in out or "error:" in out or code != 0:
                findings += 1
                sys.stdout.write(out)
    if findings:
        print(f"clang-tidy: findings in {findings} of {len(files)} files")
        return 1
    print(f"clang-tidy: {len(files)} files without a finding")
    return 0


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "format":
        sys.exit(check_format(sys.argv[2]))
    if len(sys.argv) == 4 and sys.argv[1] == "tidy":
        sys.exit(check_tidy(sys.argv[2], sys.argv[3]))
    sys.exit(__doc__)
