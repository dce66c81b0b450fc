#!/usr/bin/env bash
# End to end through a real print spooler: a CUPS server of the test's own on
# loopback, with a raw queue whose backend keeps every job it receives. The
# program prints a booklet to it with QUIRETTE_LPT1="|lp ..."; the queue must
# get one job per pass, each starting with reset, landscape and the copy
# count, and the page bytes must equal those of a direct print to a file.
# Usage: e2e_cups.sh PATH/TO/quirette
set -euo pipefail

QUIRETTE=$(readlink -f "${1:?usage: e2e_cups.sh PATH/TO/quirette}")
skip() { echo "skipped: $*"; exit 0; }
fail() { echo "FAIL: $*" >&2; exit 1; }

# --- CUPS itself ------------------------------------------------------------
if ! command -v cupsd >/dev/null || ! command -v lpadmin >/dev/null || ! command -v lp >/dev/null; then
  if [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
      cups-daemon cups-client >/dev/null 2>&1 ||
      { apt-get update >/dev/null 2>&1 &&
        DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
          cups-daemon cups-client >/dev/null 2>&1; } || true
  fi
fi
command -v cupsd >/dev/null && command -v lpadmin >/dev/null && command -v lp >/dev/null ||
  skip "cupsd, lpadmin or lp is not installed and cannot be installed here"
command -v tmux >/dev/null || fail "tmux is needed"
[ -d /usr/lib/cups/daemon ] || skip "no CUPS helper programs in /usr/lib/cups/daemon"

WORK=$(mktemp -d /tmp/quirette-cups.XXXXXX)
CUPSD_PID=""
TMUX_SOCKET="quirette-cups-$$"
cleanup() {
  tmux -L "$TMUX_SOCKET" kill-server 2>/dev/null || true
  if [ -n "$CUPSD_PID" ]; then kill "$CUPSD_PID" 2>/dev/null || true; wait "$CUPSD_PID" 2>/dev/null || true; fi
  rm -rf "$WORK"
}
trap cleanup EXIT

# cupsd runs unprivileged: as nobody when the test runs as root (CI), else as us.
AS=()
if [ "$(id -u)" -eq 0 ]; then
  command -v setpriv >/dev/null || skip "setpriv is needed to run cupsd unprivileged"
  AS=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
fi

mkdir -p "$WORK"/{etc/ppd,etc/ssl,spool/tmp,cache,state/certs,log,bin/backend,jobs}
ln -s /usr/lib/cups/daemon "$WORK/bin/daemon"
ln -s /usr/lib/cups/filter "$WORK/bin/filter"
# The device of the raw queue: each job into a file of its own, named by the
# job number so that the order is plain. (A file: device writes nothing for
# raw queues in CUPS 2.4.)
cat >"$WORK/bin/backend/keepjob" <<'BACKEND'
#!/bin/sh
if [ $# -eq 0 ]; then
  echo 'direct keepjob "Unknown" "Keeps every job in a file"'
  exit 0
fi
dir=${DEVICE_URI#keepjob:}
out=$(printf '%s/job-%06d.pcl' "$dir" "$1")
if [ $# -ge 6 ]; then cat "$6" >>"$out"; else cat >>"$out"; fi
BACKEND
chmod 0755 "$WORK/bin/backend/keepjob"

PORT=$(( 20000 + $$ % 20000 ))
cat >"$WORK/etc/cupsd.conf" <<CONF
Listen 127.0.0.1:$PORT
ServerName 127.0.0.1
LogLevel info
DefaultAuthType None
WebInterface No
Browsing No
BrowseLocalProtocols none
DefaultShared No
JobRetryLimit 0
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
CONF
cat >"$WORK/etc/cups-files.conf" <<CONF
ServerRoot $WORK/etc
RequestRoot $WORK/spool
TempDir $WORK/spool/tmp
CacheDir $WORK/cache
StateDir $WORK/state
ServerBin $WORK/bin
DataDir /usr/share/cups
DocumentRoot /usr/share/cups/doc-root
ErrorLog $WORK/log/error_log
AccessLog $WORK/log/access_log
PageLog $WORK/log/page_log
FileDevice No
CONF
chmod 0755 "$WORK"
[ "$(id -u)" -eq 0 ] && chown -R nobody:nogroup "$WORK/etc" "$WORK/spool" "$WORK/cache" \
  "$WORK/state" "$WORK/log" "$WORK/jobs"

"${AS[@]}" cupsd -f -c "$WORK/etc/cupsd.conf" -s "$WORK/etc/cups-files.conf" &
CUPSD_PID=$!
export CUPS_SERVER="127.0.0.1:$PORT"
for _ in $(seq 100); do
  lpstat -r 2>/dev/null | grep -q "is running" && break
  kill -0 "$CUPSD_PID" 2>/dev/null || break
  sleep 0.1
done
if ! lpstat -r 2>/dev/null | grep -q "is running"; then
  tail -5 "$WORK/log/error_log" 2>/dev/null || true
  skip "cupsd cannot run here"
fi

QUEUE=quirette-test
lpadmin -p "$QUEUE" -E -v "keepjob:$WORK/jobs" -m raw 2>/dev/null ||
  fail "lpadmin could not make the raw queue: $(lpadmin -p "$QUEUE" -E -v "keepjob:$WORK/jobs" -m raw 2>&1)"

jobs_count() { find "$WORK/jobs" -name 'job-*.pcl' | wc -l; }
# Waits until the queue has printed N jobs in all.
wait_jobs() {
  for _ in $(seq 200); do
    [ "$(jobs_count)" -ge "$1" ] && [ -z "$(lpstat -o "$QUEUE" 2>/dev/null)" ] && return 0
    sleep 0.05
  done
  return 1
}

# The queue itself: a raw job arrives byte for byte.
printf '\033E\014raw check' | lp -d "$QUEUE" -o raw >/dev/null
wait_jobs 1 || fail "the queue did not print a plain raw job: $(tail -3 "$WORK/log/error_log")"
[ "$(cat "$WORK"/jobs/job-*.pcl)" = "$(printf '\033E\014raw check')" ] ||
  fail "the raw job came out changed"
rm -f "$WORK"/jobs/job-*.pcl
echo "cups: raw queue $QUEUE on $CUPS_SERVER works"

# --- The program ------------------------------------------------------------
# Five pages of text: two sheets, so the order of the backs matters too.
TEXT="$WORK/run/report.txt"
mkdir -p "$WORK/run"
for page in 1 2 3 4 5; do
  for line in 1 2 3; do echo "page $page line $line"; done
  printf '\f'
done >"$TEXT"

screen_has() { tmux -L "$TMUX_SOCKET" capture-pane -p -t q | grep -qF -- "$1"; }
wait_screen() {
  for _ in $(seq 200); do screen_has "$1" && return 0; sleep 0.05; done
  tmux -L "$TMUX_SOCKET" capture-pane -p -t q >&2 || true
  fail "the screen never showed: $1"
}

# Prints report.txt with the keys of one plain run; $1 is QUIRETTE_LPT1.
# $2, when set, is run at the re-feed prompt and at the completion screen.
RUNS=0
run_quirette() {
  # A server of its own for each run: a new session on a server that is
  # still going away fails.
  tmux -L "$TMUX_SOCKET" kill-server 2>/dev/null || true
  RUNS=$((RUNS + 1))
  TMUX_SOCKET="quirette-cups-$$-$RUNS"
  tmux -L "$TMUX_SOCKET" new-session -d -s q -x 80 -y 25 -c "$WORK/run" \
    "env PAPERSIZE=letter QUIRETTE_LPT1='$1' CUPS_SERVER='$CUPS_SERVER' HOME='$WORK/run' '$QUIRETTE' report.txt; sleep 30"
  sleep 0.5
  screen_has "report.txt" || screen_has "REPORT.TXT" ||
    fail "the program showed no job form"
  tmux -L "$TMUX_SOCKET" send-keys -t q F2
  wait_screen "When you are ready to start again, press the <ENTER> key"
  ${2:+$2 front}
  tmux -L "$TMUX_SOCKET" send-keys -t q Enter
  wait_screen "Do you want a title page?"
  tmux -L "$TMUX_SOCKET" send-keys -t q n
  wait_screen "OK, you're all done."
  ${2:+$2 back}
  tmux -L "$TMUX_SOCKET" send-keys -t q x
  for _ in $(seq 100); do
    tmux -L "$TMUX_SOCKET" list-panes -t q -F '#{pane_current_command}' 2>/dev/null |
      grep -q quirette || return 0
    sleep 0.05
  done
  fail "the program did not end after the completion screen"
}

# The front sides are out before the user is asked to put the stack back,
# and the backs before the completion screen.
check_spooled() {
  case $1 in
    front) wait_jobs 1 || fail "the front sides had not printed at the re-feed prompt" ;;
    back) wait_jobs 2 || fail "the back sides had not printed at the completion screen" ;;
  esac
}

run_quirette "$WORK/run/direct.pcl"
run_quirette "|lp -d $QUEUE -o raw" check_spooled
wait_jobs 2 || true
[ "$(jobs_count)" -eq 2 ] || fail "the queue got $(jobs_count) jobs, not one per pass"

HEADER=$(printf '\033E\033&l1O\033&l0L\033&l1X' | od -An -v -tx1 | tr -d ' \n')
hex() { od -An -v -tx1 "$1" | tr -d ' \n'; }
mapfile -t JOBS < <(find "$WORK/jobs" -name 'job-*.pcl' | sort)
for job in "${JOBS[@]}"; do
  [ "$(hex "$job" | cut -c1-${#HEADER})" = "$HEADER" ] ||
    fail "$(basename "$job") does not start with reset, landscape and the copy count"
done
# The second job's header stands in for the reset state the stream had; the
# rest must be the direct print's bytes exactly.
SPOOLED=$(hex "${JOBS[0]}")$(hex "${JOBS[1]}" | cut -c$(( ${#HEADER} + 1 ))-)
[ "$SPOOLED" = "$(hex "$WORK/run/direct.pcl")" ] ||
  fail "the spooled pages differ from a direct print"
echo "cups: one job per pass, each with the job header; pages equal a direct print"
