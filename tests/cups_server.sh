# A CUPS server of a test's own, on loopback, for end-to-end scripts.
# Source it, then call cups_server_start DIR: cupsd runs unprivileged with
# every file under DIR, on a free port of 127.0.0.1, and CUPS_SERVER names it.
# DIR's parent must let others search it (cupsd runs as nobody under root).
# Jobs of the keeping queues (cups_add_raw_queue, cups_add_pdf_queue) land in
# DIR/jobs/QUEUE/job-NNNNNN.EXT, one file per job, written only when the
# whole job has arrived.
# The test ends with "skipped: ..." and exit 0 where no CUPS server can run.

cups_skip() { echo "skipped: $*"; exit 0; }

# cups_have_server: installs cupsd and the client tools when missing and
# allowed; skips the test when they cannot be had.
cups_have_server() {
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
    cups_skip "cupsd, lpadmin or lp is not installed and cannot be installed here"
  [ -d /usr/lib/cups/daemon ] || cups_skip "no CUPS helper programs in /usr/lib/cups/daemon"
}

# A port nobody listens on, from the ephemeral range's neighbourhood.
cups_free_port() {
  local port
  for _ in $(seq 50); do
    port=$(( 20000 + RANDOM % 20000 ))
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
      echo "$port"
      return 0
    fi
  done
  return 1
}

CUPS_DIR=""
CUPSD_PID=""

cups_server_stop() {
  if [ -n "$CUPSD_PID" ]; then
    kill "$CUPSD_PID" 2>/dev/null || true
    wait "$CUPSD_PID" 2>/dev/null || true
    CUPSD_PID=""
  fi
}

# The device of the keeping queues: each job into a file of its own, named
# by the job number so that the order is plain, moved into place only when
# complete. While the file DIR/slow/QUEUE exists the backend holds the job
# as a slow printer does, with nothing wrong; while DIR/fail/QUEUE exists it
# refuses every job. While DIR/hold/QUEUE exists it
# reports media-empty-error (as a printer out of paper does) and holds the job; once
# the file is removed it clears the reason and takes the job.
cups_write_backend() {
  cat >"$1" <<'BACKEND'
#!/bin/sh
if [ $# -eq 0 ]; then
  echo 'direct keepjob "Unknown" "Keeps every job in a file"'
  exit 0
fi
where=${DEVICE_URI#keepjob:}
dir=${where%%\?*}
ext=${where#*\?ext=}
[ "$ext" = "$where" ] && ext=pcl
queue=$(basename "$dir")
hold="$dir/../../hold/$queue"
# The job's name (its title) and options, one line per job: NUMBER TEXT.
printf '%s %s\n' "$1" "$3" >>"$dir/../../titles/$queue"
printf '%s %s\n' "$1" "$5" >>"$dir/../../titles/$queue.options"
if [ -e "$hold" ]; then
  # A cancelled job leaves the printer as it found it.
  trap 'echo "STATE: -media-empty-error" >&2; exit 0' TERM
  echo 'STATE: +media-empty-error' >&2
  echo 'ERROR: Out of paper' >&2
  while [ -e "$hold" ]; do sleep 0.1; done
  echo 'STATE: -media-empty-error' >&2
  trap - TERM
fi
# A printer that refuses the job, as a driverless printer refuses PCL.
if [ -e "$dir/../../fail/$queue" ]; then
  echo 'ERROR: Unsupported document-format "application/vnd.cups-raw".' >&2
  exit 1
fi
# A slow printer: busy with the job, and nothing wrong.
while [ -e "$dir/../../slow/$queue" ]; do sleep 0.1; done
out=$(printf '%s/job-%06d.%s' "$dir" "$1" "$ext")
if [ $# -ge 6 ]; then cat "$6" >"$out.part"; else cat >"$out.part"; fi
mv "$out.part" "$out"
BACKEND
  chmod 0755 "$1"
}

# cups_stop_all: cupsd, and a driverless printer when one was started.
cups_stop_all() {
  cups_server_stop
  if declare -F driverless_stop >/dev/null; then driverless_stop; fi
}

# cups_server_start DIR: starts cupsd; exports CUPS_SERVER. Skips when it
# cannot run here.
cups_server_start() {
  cups_have_server
  CUPS_DIR=$1
  local dir=$1 port
  # cupsd runs unprivileged: as nobody when the test runs as root (CI), else as us.
  local as=()
  if [ "$(id -u)" -eq 0 ]; then
    command -v setpriv >/dev/null || cups_skip "setpriv is needed to run cupsd unprivileged"
    as=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
  fi
  mkdir -p "$dir"/{etc/ppd,etc/ssl,spool/tmp,cache,state/certs,log,bin/backend,jobs,hold,slow,fail,titles}
  ln -sfn /usr/lib/cups/daemon "$dir/bin/daemon"
  ln -sfn /usr/lib/cups/filter "$dir/bin/filter"
  cups_write_backend "$dir/bin/backend/keepjob"
  port=$(cups_free_port) || cups_skip "no free port on 127.0.0.1"
  cat >"$dir/etc/cupsd.conf" <<CONF
Listen 127.0.0.1:$port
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
  cat >"$dir/etc/cups-files.conf" <<CONF
ServerRoot $dir/etc
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
ServerBin $dir/bin
DataDir /usr/share/cups
DocumentRoot /usr/share/cups/doc-root
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
FileDevice No
CONF
  # libcups reads no client.conf or lpoptions of the machine's or the user's.
  mkdir -p "$dir/home/.cups"
  chmod 0755 "$dir"
  [ "$(id -u)" -eq 0 ] && chown -R nobody:nogroup "$dir/etc" "$dir/spool" "$dir/cache" \
    "$dir/state" "$dir/log" "$dir/jobs" "$dir/hold" "$dir/slow" "$dir/fail" "$dir/titles"
  "${as[@]}" cupsd -f -c "$dir/etc/cupsd.conf" -s "$dir/etc/cups-files.conf" &
  CUPSD_PID=$!
  export CUPS_SERVER="127.0.0.1:$port"
  for _ in $(seq 100); do
    lpstat -r 2>/dev/null | grep -q "is running" && break
    kill -0 "$CUPSD_PID" 2>/dev/null || break
    sleep 0.1
  done
  if ! lpstat -r 2>/dev/null | grep -q "is running"; then
    tail -5 "$dir/log/error_log" 2>/dev/null || true
    cups_skip "cupsd cannot run here"
  fi
}

# cups_e2e_work: for a script that also sources tmux_lib.sh: a fresh $work
# that cupsd may search, HOME inside it, LANG and PAPERSIZE of the test's
# own, and the server started in $work/cups. The tmux server and cupsd end
# with the script; $work goes too unless KEEP is set.
cups_e2e_work() {
  e2e_new_work
  chmod 0755 "$work"
  trap 'e2e_cleanup; cups_stop_all; [ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
  export HOME="$work/home" LANG=C.UTF-8 PAPERSIZE=letter
  mkdir -p "$HOME"
  cups_server_start "$work/cups"
}

# cups_add_raw_queue NAME: a raw queue whose jobs land in DIR/jobs/NAME/*.pcl.
cups_add_raw_queue() {
  cups_add_queue "$1" pcl -m raw
}

# cups_add_pdf_queue NAME: a queue that takes PDF and no raw PCL, as a
# driverless printer does; its jobs land in DIR/jobs/NAME/*.pdf.
cups_add_pdf_queue() {
  local ppd="$CUPS_DIR/pdf-printer.ppd"
  cat >"$ppd" <<'PPD'
*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "QPDFTEST.PPD"
*Manufacturer: "Quirette"
*Product: "(PDF Test Printer)"
*ModelName: "Quirette PDF Test Printer"
*ShortNickName: "Quirette PDF Test Printer"
*NickName: "Quirette PDF Test Printer"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "10"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsFilter2: "application/vnd.cups-pdf application/pdf 0 -"
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: Letter
*PageSize Letter/US Letter: "<</PageSize[612 792]/ImagingBBox null>>setpagedevice"
*PageSize A4/A4: "<</PageSize[595 842]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: Letter
*PageRegion Letter/US Letter: "<</PageSize[612 792]/ImagingBBox null>>setpagedevice"
*PageRegion A4/A4: "<</PageSize[595 842]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: Letter
*ImageableArea Letter/US Letter: "0 0 612 792"
*ImageableArea A4/A4: "0 0 595 842"
*DefaultPaperDimension: Letter
*PaperDimension Letter/US Letter: "612 792"
*PaperDimension A4/A4: "595 842"
*OpenUI *Duplex/2-Sided Printing: PickOne
*OrderDependency: 10 AnySetup *Duplex
*DefaultDuplex: None
*Duplex None/Off: "<</Duplex false>>setpagedevice"
*Duplex DuplexNoTumble/Long Edge: "<</Duplex true/Tumble false>>setpagedevice"
*Duplex DuplexTumble/Short Edge: "<</Duplex true/Tumble true>>setpagedevice"
*CloseUI: *Duplex
*DefaultFont: Courier
*Font Courier: Standard "(002.004S)" Standard ROM
PPD
  cups_add_queue "$1" pdf -P "$ppd"
}

# cups_add_queue NAME EXT LPADMIN-ARGS...
cups_add_queue() {
  local name=$1 ext=$2
  shift 2
  mkdir -p "$CUPS_DIR/jobs/$name"
  [ "$(id -u)" -eq 0 ] && chown nobody:nogroup "$CUPS_DIR/jobs/$name"
  lpadmin -p "$name" -E -v "keepjob:$CUPS_DIR/jobs/$name?ext=$ext" "$@" 2>/dev/null ||
    { echo "lpadmin could not make the queue $name:" \
        "$(lpadmin -p "$name" -E -v "keepjob:$CUPS_DIR/jobs/$name?ext=$ext" "$@" 2>&1)" >&2
      return 1; }
}

# cups_titles NAME: the names of the jobs the queue's printer has seen, in order.
cups_titles() { sort -n "$CUPS_DIR/titles/$1" 2>/dev/null | cut -d' ' -f2-; }
# cups_options NAME: the options the queue's printer got with each job, in order.
cups_options() { sort -n "$CUPS_DIR/titles/$1.options" 2>/dev/null | cut -d' ' -f2-; }

# cups_jobs NAME: the finished jobs of a keeping queue, in order.
cups_jobs() { find "$CUPS_DIR/jobs/$1" -name 'job-*' ! -name '*.part' | sort; }
cups_jobs_count() { cups_jobs "$1" | wc -l; }

# cups_wait_jobs NAME N: waits until the queue has kept N jobs in all and
# has nothing left to print.
cups_wait_jobs() {
  for _ in $(seq 200); do
    [ "$(cups_jobs_count "$1")" -ge "$2" ] && [ -z "$(lpstat -o "$1" 2>/dev/null)" ] && return 0
    sleep 0.05
  done
  return 1
}

# cups_hold NAME / cups_release NAME: the queue's printer runs out of paper /
# gets paper again.
cups_hold() {
  touch "$CUPS_DIR/hold/$1"
  [ "$(id -u)" -eq 0 ] && chown nobody:nogroup "$CUPS_DIR/hold/$1"
  return 0
}
cups_release() { rm -f "$CUPS_DIR/hold/$1" "$CUPS_DIR/slow/$1"; }
cups_slow() { touch "$CUPS_DIR/slow/$1"; }
cups_fail() { touch "$CUPS_DIR/fail/$1"; }

# cups_server_freeze / cups_server_thaw: the server stops answering while
# its connections stay open, as a hung server does (SIGSTOP) / answers again.
# A script that freezes the server thaws it before cups_server_stop.
cups_server_freeze() { [ -n "$CUPSD_PID" ] && kill -STOP "$CUPSD_PID"; }
cups_server_thaw() { [ -z "$CUPSD_PID" ] || kill -CONT "$CUPSD_PID" 2>/dev/null || true; }

# cups_queue_empty QUEUE: true when QUEUE holds no job (for e2e_until).
cups_queue_empty() { [ -z "$(lpstat -o "$1")" ]; }
