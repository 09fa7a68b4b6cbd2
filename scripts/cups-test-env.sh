# SPDX-FileCopyrightText: 2026 The Scribix developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Sourced by scripts/test.sh: print servers of the test run's own, so that the
# printing tests meet a real CUPS scheduler without touching the machine's printers.
#
# cups_test_start starts two private cupsd instances, each listening on a socket in a
# fresh folder (never on a network port):
#   - one whose default queue ScribixPDF writes every job as a PDF through the cups-pdf
#     backend, beside a queue ScribixHeld that holds each job until released and a
#     queue ScribixRejecting that refuses every job;
#   - one with no printer at all.
# It exports what the tests read:
#   SCRIBIX_TEST_CUPS_SERVER        socket of the server with the PDF queues
#   SCRIBIX_TEST_CUPS_HELD_QUEUE    the queue that holds its jobs
#   SCRIBIX_TEST_CUPS_REJECTING_QUEUE  the queue that refuses jobs
#   SCRIBIX_TEST_CUPS_EMPTY_SERVER  socket of the server without printers
#   SCRIBIX_TEST_CUPS_PDF_DIR       where cups-pdf writes the jobs (…-job_<id>.pdf)
# or, when the servers cannot run here, SCRIBIX_TEST_CUPS_SKIP with the reason; the
# tests that need them then skip and say why. cups_test_stop stops exactly the
# servers cups_test_start started and removes their folder.

cups_test_pids=()
cups_test_root=""

cups_test_skip() {
  export SCRIBIX_TEST_CUPS_SKIP="$1"
  echo "cups-test-env: printing tests will be skipped: $1" >&2
}

# cups_test_server NAME: writes the configuration of one server and starts it.
cups_test_server() {
  local dir=$cups_test_root/$1
  mkdir -p "$dir/conf/ppd" "$dir/spool/tmp" "$dir/cache" "$dir/state" "$dir/log"
  cat >"$dir/conf/cupsd.conf" <<EOF
LogLevel info
Listen $dir/cups.sock
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
  cat >"$dir/conf/cups-files.conf" <<EOF
SystemGroup root
ServerRoot $dir/conf
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
Printcap $dir/printcap
ServerBin /usr/lib/cups
DataDir /usr/share/cups
EOF
  # Job ids start at a random point: cups-pdf names each PDF after its job id in one
  # folder shared with earlier and concurrent runs, so ids must not repeat.
  printf '# Job cache file for CUPS\nNextJobId %d\n' $((RANDOM * 32768 + RANDOM + 1000)) >"$dir/cache/job.cache"
  cupsd -f -c "$dir/conf/cupsd.conf" -s "$dir/conf/cups-files.conf" >"$dir/log/cupsd.out" 2>&1 &
  cups_test_pids+=($!)
  local i
  for i in $(seq 50); do
    # lpstat -r exits 0 either way: its text tells.
    [ "$(lpstat -h "$dir/cups.sock" -r 2>/dev/null)" = "scheduler is running" ] && return 0
    sleep 0.1
  done
  return 1
}

cups_test_start() {
  local ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
  if [ "$(id -u)" -ne 0 ]; then
    cups_test_skip "the test print servers need root (the cups-pdf backend runs only as root)"
    return 0
  fi
  if ! command -v cupsd >/dev/null || [ ! -x /usr/lib/cups/backend/cups-pdf ] || [ ! -f "$ppd" ]; then
    cups_test_skip "cupsd or the cups-pdf backend is not installed (scripts/deps.sh installs them)"
    return 0
  fi
  # The filters run as the lp user and must reach the spool through this folder.
  cups_test_root=$(mktemp -d /tmp/scribix-cups.XXXXXX)
  chmod 755 "$cups_test_root"
  if ! cups_test_server printers || ! cups_test_server empty; then
    cups_test_skip "a private cupsd did not start (see $cups_test_root/*/log)"
    return 0
  fi

  local server=$cups_test_root/printers/cups.sock
  # Without pdftocairo the PDF's text comes out unreadable to pdftotext.
  lpadmin -h "$server" -p ScribixPDF -E -v cups-pdf:/ -P "$ppd" -o pdftops-renderer-default=pdftocairo 2>/dev/null
  lpadmin -h "$server" -p ScribixHeld -E -v cups-pdf:/ -P "$ppd" -o pdftops-renderer-default=pdftocairo \
    -o job-hold-until-default=indefinite 2>/dev/null
  lpadmin -h "$server" -p ScribixRejecting -E -v cups-pdf:/ -P "$ppd" 2>/dev/null
  cupsreject -h "$server" -r "refusing jobs for the test" ScribixRejecting
  # The server's default, as a desktop's administrator sets it (lpoptions would only
  # set a default for this client).
  lpadmin -h "$server" -d ScribixPDF
  if [ "$(lpstat -h "$server" -d 2>/dev/null)" != "system default destination: ScribixPDF" ]; then
    cups_test_skip "the PDF queue could not be set up (see $cups_test_root/printers/log)"
    return 0
  fi

  # cups-pdf writes a job of root's into root's home, as its configuration says.
  local out home
  out=$(sed -n 's/^[[:space:]]*Out[[:space:]]\+//p' /etc/cups/cups-pdf.conf | tail -n1)
  home=$(getent passwd root | cut -d: -f6)
  out=${out:-'${HOME}/PDF'}
  out=${out//'${HOME}'/$home}
  mkdir -p "$out"
  export SCRIBIX_TEST_CUPS_SERVER=$server
  export SCRIBIX_TEST_CUPS_HELD_QUEUE=ScribixHeld
  export SCRIBIX_TEST_CUPS_REJECTING_QUEUE=ScribixRejecting
  export SCRIBIX_TEST_CUPS_EMPTY_SERVER=$cups_test_root/empty/cups.sock
  export SCRIBIX_TEST_CUPS_PDF_DIR=$out
  echo "cups-test-env: print servers ready in $cups_test_root, PDFs in $out"
}

cups_test_stop() {
  local pid
  for pid in "${cups_test_pids[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${cups_test_pids[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
  cups_test_pids=()
  if [ -n "$cups_test_root" ]; then
    rm -rf "$cups_test_root"
    cups_test_root=""
  fi
}
