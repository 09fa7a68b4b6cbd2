#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Scribix developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Opens the benchmark's 100 MB files in Scribix and in other text editors, side by side.

For each editor and file: the time from starting the editor with the file until its
window is mapped and it has gone idle (for a second, its threads used no more than a
tenth of a core in any 100 ms), and its peak resident memory (VmHWM) then; the median of three runs.
The same for an empty file, whose figures are the editor's own start-up. Each run is
on a private X server (Xvfb) with a home folder of the editor's own, which a first,
unmeasured run fills with whatever caches the editor builds.

Editors missing here are installed from Debian's packages (root, apt-get); those that
do not install are left out. Run from the source tree, after
`cmake --preset bench && cmake --build --preset bench`:

    bench/peers.py [--quick] [--huge] [--runs N] [--screenshots DIR] [--editors A,B]

--quick opens 1 MB files once (shows that it works); --huge adds a 1 GiB file of LF
lines; --screenshots keeps a picture of each editor with each file, as last shown. An
editor whose peak memory stays below the file's size did not load it (it refused the
file or failed): its row says "failed".
"""

import argparse
import collections
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BIN = os.path.join(ROOT, "build", "bench", "bin")

# Name, Debian package, command line before the file. Each starts a process of its own
# that does not hand the file to an instance already running.
EDITORS = [
    ("Scribix", None, [os.path.join(BIN, "scribix")]),
    ("KWrite", "kwrite", ["kwrite"]),
    ("gedit", "gedit", ["gedit", "--standalone"]),
    ("Mousepad", "mousepad", ["mousepad", "--disable-server"]),
]

SAMPLE = 0.01  # seconds between looks at the process
# Busy while its threads' CPU time grows by more than BUSY_CPU in BUSY_SPAN, and idle
# after QUIET without that: a caret's blink or a short animation (KWrite spends 1 ms
# every half second) is not work on the file, while gedit pauses for some 0.7 s twice
# while it loads 100 MB.
BUSY_SPAN = 0.1
BUSY_CPU = 0.01
QUIET = 1.0
RETRIES = 2  # runs that crash are repeated, this many times for each file
TIMEOUT = 300


def install_missing(chosen):
    missing = [pkg for name, pkg, command in EDITORS if name in chosen and pkg and not shutil.which(command[0])]
    if not missing:
        return
    print(f"installing {' '.join(missing)}", file=sys.stderr)
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    for pkg in missing:
        result = subprocess.run(
            ["apt-get", "install", "-y", "--no-install-recommends", "-o", "DPkg::Lock::Timeout=300", pkg],
            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        if result.returncode != 0:
            print(f"{pkg} does not install, left out:\n{result.stderr.strip()}", file=sys.stderr)


def start_x_server():
    """A private Xvfb; returns the process and its display name."""
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                              pass_fds=[write], stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as pipe:
        number = pipe.readline().strip()
    if not number:
        sys.exit("Xvfb did not start")
    return server, ":" + number


def cpu_seconds(pid, threads):
    """The run time of all the process's threads so far, from the scheduler's counts.
    threads keeps each thread's last count, so that one that has ended still counts."""
    try:
        for task in os.listdir(f"/proc/{pid}/task"):
            try:
                with open(f"/proc/{pid}/task/{task}/schedstat") as stat:
                    threads[task] = int(stat.read().split()[0])
            except (FileNotFoundError, ProcessLookupError):
                pass  # a thread that just ended
    except FileNotFoundError:
        return None
    return sum(threads.values()) / 1e9


def peak_resident(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) * 1024
    return 0


def window_mapped(pid, env):
    result = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)], env=env,
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    return result.returncode == 0 and result.stdout.strip() != ""


class Crashed(RuntimeError):
    pass


def open_once(command, path, env, screenshot=None):
    """Seconds until the editor showed path and went idle, and its peak memory then."""
    log = open(os.path.join(env["HOME"], "stderr.log"), "w+")
    start = time.monotonic()
    editor = subprocess.Popen(command + [path], env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                              stderr=log)
    try:
        mapped = False
        looked_for_window = start
        threads = {}
        span = collections.deque()  # (time, CPU time) of the looks within BUSY_SPAN
        last_cpu = 0.0
        grown_at = start  # the last look that saw CPU time grow
        ready = start  # the end of the last busy span; until the window is mapped, now
        while True:
            time.sleep(SAMPLE)
            now = time.monotonic()
            if editor.poll() is not None:
                log.seek(0)
                said = " / ".join(log.read().strip().splitlines()[-3:])
                raise Crashed(f"{command[0]} ended with status {editor.returncode}: {said}")
            if now - start > TIMEOUT:
                raise RuntimeError(f"{command[0]} was not idle after {TIMEOUT} s")
            cpu = cpu_seconds(editor.pid, threads)
            if cpu is None:
                continue
            if cpu - last_cpu > 0.0005:
                grown_at = now
            last_cpu = cpu
            span.append((now, cpu))
            while span[0][0] < now - BUSY_SPAN:
                span.popleft()
            if not mapped:
                ready = now
                if now - looked_for_window >= 0.05:
                    mapped = window_mapped(editor.pid, env)
                    looked_for_window = now
            elif cpu - span[0][1] > BUSY_CPU:
                ready = grown_at
            elif now - ready >= QUIET:
                break
        peak = peak_resident(editor.pid)
        if screenshot:
            subprocess.run(["import", "-window", "root", screenshot], env=env, stderr=subprocess.DEVNULL)
        return ready - start, peak
    finally:
        editor.terminate()
        try:
            editor.wait(10)
        except subprocess.TimeoutExpired:
            editor.kill()
            editor.wait()
        log.close()


def editor_env(display, home):
    env = {key: value for key, value in os.environ.items()
           if not key.startswith(("XDG_", "DBUS_", "WAYLAND_", "QT_", "GTK_"))}
    env.update(DISPLAY=display, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
               XDG_CACHE_HOME=os.path.join(home, ".cache"), XDG_DATA_HOME=os.path.join(home, ".local/share"),
               XDG_RUNTIME_DIR=os.path.join(home, "runtime"), GSETTINGS_BACKEND="memory", NO_AT_BRIDGE="1",
               LANG="C.UTF-8")
    os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700, exist_ok=True)
    return env


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--quick", action="store_true", help="1 MB files, one run")
    parser.add_argument("--huge", action="store_true", help="also a 1 GiB file of LF lines")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--screenshots", metavar="DIR")
    parser.add_argument("--editors", metavar="NAMES", help="comma-separated, of " + ", ".join(e[0] for e in EDITORS))
    args = parser.parse_args()
    runs = 1 if args.quick else args.runs
    megabytes = 1 if args.quick else 100

    chosen = args.editors.split(",") if args.editors else [e[0] for e in EDITORS]
    if not set(chosen) <= {e[0] for e in EDITORS}:
        parser.error(f"--editors: of {', '.join(e[0] for e in EDITORS)}")
    install_missing(chosen)
    if not os.access(os.path.join(BIN, "scribix_bench"), os.X_OK):
        sys.exit("no build/bench/bin: cmake --preset bench && cmake --build --preset bench")
    editors = [(name, command) for name, _, command in EDITORS if name in chosen and shutil.which(command[0])]
    if args.screenshots:
        os.makedirs(args.screenshots, exist_ok=True)

    with tempfile.TemporaryDirectory(prefix="scribix-peers-") as folder:
        files = [("empty", "empty.txt"), (f"{megabytes} MB CRLF lines", "crlf.txt"),
                 (f"{megabytes} MB LF lines", "lf.txt")]
        subprocess.run([os.path.join(BIN, "scribix_bench"), "--write-files", folder, str(megabytes)], check=True)
        if args.huge:
            huge = os.path.join(folder, "huge")
            os.mkdir(huge)
            subprocess.run([os.path.join(BIN, "scribix_bench"), "--write-files", huge, "1024"], check=True)
            os.remove(os.path.join(huge, "crlf.txt"))
            files.append(("1024 MB LF lines", os.path.join("huge", "lf.txt")))

        server, display = start_x_server()
        results = {}
        crashes = []  # and each was run again
        try:
            for name, command in editors:
                home = os.path.join(folder, "home-" + name)
                env = editor_env(display, home)
                open_once(command, os.path.join(folder, "empty.txt"), env)  # fills its caches
                for label, file in files:
                    path = os.path.join(folder, file)
                    samples = []
                    retries = RETRIES
                    while len(samples) < runs:
                        shot = None
                        if args.screenshots and len(samples) == runs - 1:
                            picture = os.path.splitext(file)[0].replace(os.sep, "-")
                            shot = os.path.join(args.screenshots, f"{name}-{picture}.png")
                        try:
                            sample = open_once(command, path, env, shot)
                            # Whatever holds the text held all of it at least once.
                            if sample[1] < os.path.getsize(path):
                                raise RuntimeError(f"did not load it (peak {sample[1] >> 20} MB)")
                        except Crashed as error:
                            print(f"{name}, {label}: {error}", file=sys.stderr)
                            crashes.append(f"{name} crashed on {label}: {error}")
                            if retries == 0:
                                break
                            retries -= 1
                            continue
                        except RuntimeError as error:
                            print(f"{name}, {label}: {error}", file=sys.stderr)
                            break
                        samples.append(sample)
                        print(f"{name}, {label}: {sample[0]:.2f} s, {sample[1] >> 20} MB", file=sys.stderr)
                    if len(samples) == runs:
                        results[(name, label)] = (statistics.median(s[0] for s in samples),
                                                  statistics.median(s[1] for s in samples), os.path.getsize(path))
        finally:
            server.terminate()
            server.wait()

    print(f"{len(editors)} editors on Xvfb; median of {runs}; peak = VmHWM once idle\n")
    row = "| {:<9} | {:<17} | {:>9} | {:>10} | {:>12} | {:>8} | {:>9} | {:>10} |"
    print(row.format("editor", "file", "shown", "start-up", "shown − s-u", "peak", "peak/file", "added/file"))
    print("|" + "|".join("-" * n for n in (11, 19, 11, 12, 14, 10, 11, 12)) + "|")
    for name, _ in editors:
        empty = results.get((name, "empty"))
        for label, _ in files[1:]:
            found = results.get((name, label))
            if not found or not empty:
                print(row.format(name, label, "failed", "", "", "", "", ""))
                continue
            shown, peak, size = found
            print(row.format(name, label, f"{shown:.2f} s", f"{empty[0]:.2f} s", f"{shown - empty[0]:.2f} s",
                             f"{peak >> 20} MB", f"{peak / size:.1f}", f"{(peak - empty[1]) / size:.1f}"))

    for crash in crashes:
        print(f"\n{crash} (run again)", end="")
    print()


if __name__ == "__main__":
    main()
