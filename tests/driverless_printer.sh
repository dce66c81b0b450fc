# A driverless IPP Everywhere printer of a test's own: ippeveprinter, with
# the D-Bus system bus and the avahi-daemon it needs for DNS-SD (even with
# -r off), each of the test's own and on loopback only. Source it after
# cups_server.sh, then call driverless_start DIR: the printer takes jobs at
# DRIVERLESS_URI and keeps each document in DRIVERLESS_SPOOL. Everything it
# started is stopped by its id in driverless_stop, which cups_stop_all calls.
# The test ends with "skipped: ..." where dbus-daemon or avahi-daemon cannot
# be installed or run.

DRIVERLESS_PIDS=()
DRIVERLESS_URI=""
DRIVERLESS_SPOOL=""

driverless_stop() {
  local i
  # The printer first, then the daemons it talks to.
  for ((i = ${#DRIVERLESS_PIDS[@]} - 1; i >= 0; i--)); do
    kill "${DRIVERLESS_PIDS[i]}" 2>/dev/null || true
    wait "${DRIVERLESS_PIDS[i]}" 2>/dev/null || true
  done
  DRIVERLESS_PIDS=()
}

# driverless_have: installs ippeveprinter, dbus-daemon and avahi-daemon
# when missing and allowed; skips the test when they cannot be had.
driverless_have() {
  local need=()
  command -v ippeveprinter >/dev/null || need+=(cups-ipp-utils)
  command -v ipptool >/dev/null || need+=(cups-ipp-utils)
  command -v dbus-daemon >/dev/null || need+=(dbus-daemon)
  command -v avahi-daemon >/dev/null || need+=(avahi-daemon)
  if [ ${#need[@]} -gt 0 ] && [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${need[@]}" \
      >/dev/null 2>&1 ||
      { apt-get update >/dev/null 2>&1 &&
        DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${need[@]}" \
          >/dev/null 2>&1; } || true
  fi
  command -v ippeveprinter >/dev/null && command -v ipptool >/dev/null ||
    cups_skip "ippeveprinter (cups-ipp-utils) is not installed and cannot be installed here"
  command -v dbus-daemon >/dev/null ||
    cups_skip "dbus-daemon is not installed and cannot be installed here"
  command -v avahi-daemon >/dev/null ||
    cups_skip "avahi-daemon is not installed and cannot be installed here"
}

# driverless_wait_for TEST WHAT: waits until the command TEST succeeds;
# skips naming WHAT when it never does.
driverless_wait_for() { e2e_until eval "$1" || cups_skip "$2"; }

# driverless_start DIR: the bus, avahi-daemon and the printer, all in DIR.
driverless_start() {
  driverless_have
  local dir=$1 port
  mkdir -p "$dir"/{dbus,avahi,spool}
  cat >"$dir/dbus/system.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=$dir/dbus/system_bus_socket</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*"/>
    <allow receive_sender="*"/>
  </policy>
</busconfig>
CONF
  dbus-daemon --config-file="$dir/dbus/system.conf" --nofork --nopidfile \
    >"$dir/dbus/log" 2>&1 &
  DRIVERLESS_PIDS+=($!)
  export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$dir/dbus/system_bus_socket"
  driverless_wait_for "[ -S '$dir/dbus/system_bus_socket' ]" \
    "dbus-daemon cannot run here: $(tail -1 "$dir/dbus/log" 2>/dev/null)"

  cat >"$dir/avahi/avahi-daemon.conf" <<'CONF'
[server]
use-ipv4=yes
use-ipv6=no
allow-interfaces=lo
enable-dbus=yes
[wide-area]
enable-wide-area=no
[publish]
publish-hinfo=no
publish-workstation=no
[reflector]
enable-reflector=no
CONF
  avahi-daemon --no-drop-root --no-chroot --no-rlimits -f "$dir/avahi/avahi-daemon.conf" \
    >"$dir/avahi/log" 2>&1 &
  DRIVERLESS_PIDS+=($!)
  driverless_wait_for "grep -q 'Server startup complete' '$dir/avahi/log'" \
    "avahi-daemon cannot run here: $(tail -1 "$dir/avahi/log" 2>/dev/null)"

  # ippeveprinter refuses to run as root: as nobody then.
  local as=()
  if [ "$(id -u)" -eq 0 ]; then
    chown nobody:nogroup "$dir/spool"
    as=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
  fi
  port=$(cups_free_port) || cups_skip "no free port on 127.0.0.1"
  "${as[@]}" env HOME="$dir/spool" ippeveprinter -2 -r off -n localhost -p "$port" -k \
    -d "$dir/spool" -f application/pdf,image/pwg-raster,image/urf,image/jpeg \
    "Quirette Everywhere" >"$dir/ippeveprinter.log" 2>&1 &
  DRIVERLESS_PIDS+=($!)
  DRIVERLESS_URI="ipp://localhost:$port/ipp/print"
  DRIVERLESS_SPOOL="$dir/spool"
  driverless_wait_for "ipptool -q '$DRIVERLESS_URI' get-printer-attributes.test 2>/dev/null" \
    "ippeveprinter does not answer: $(tail -1 "$dir/ippeveprinter.log" 2>/dev/null)"
}

# driverless_jobs: the documents the printer kept, in the order it got them.
driverless_jobs() { find "$DRIVERLESS_SPOOL" -type f -name '*.pdf' | sort -V; }
# driverless_jobs_at_least N: true once the printer has kept N documents.
driverless_jobs_at_least() { [ "$(driverless_jobs | wc -l)" -ge "$1" ]; }

# driverless_job_attributes: every attribute of every completed job, as
# ipptool shows them.
driverless_job_attributes() {
  local test="$DRIVERLESS_SPOOL/../get-jobs.test"
  cat >"$test" <<'TEST'
{
  NAME "The completed jobs"
  OPERATION Get-Jobs
  GROUP operation-attributes-tag
  ATTR charset attributes-charset utf-8
  ATTR naturalLanguage attributes-natural-language en
  ATTR uri printer-uri $uri
  ATTR keyword which-jobs completed
  ATTR keyword requested-attributes all
  STATUS successful-ok
}
TEST
  ipptool -tv "$DRIVERLESS_URI" "$test"
}
