#!/usr/bin/env bash
# Printer faults in the real binary: a device that is out of paper (/dev/full)
# shows the retry-or-abort box, retries on the space bar and ends with
# run-time error 159 on A; a spooler command that fails is a write fault; a
# printer that cannot be opened stops the start; /dev/null takes a whole job.
set -euo pipefail
bin=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
source "$here/tmux_lib.sh"

e2e_new_work
export HOME="$work"
for l in $(seq 1 100); do printf 'Line %d of the fault test.\r\n' "$l"; done > "$work/report.txt"

# start_with LPT1: a fresh run on REPORT.TXT with the printer at LPT1.
start_with() {
  e2e_restart
  rm -f "$work/tty.log"
  export QUIRETTE_LPT1=$1
  e2e_start "$work" "$bin" REPORT.TXT
}

# expect_end CODE MESSAGE: the program ends with CODE and MESSAGE on the terminal.
expect_end() {
  e2e_expect_exit "$work" "$1"
  e2e_joined_screen | grep -qxF -- "$2" || e2e_fail "no line \"$2\""
}

bells() { tr -cd '\a' < "$work/tty.log" | wc -c; }

# The box throws away keys typed while its tune plays, so a key is sent
# again each second until it has had its effect.

# press_until_bells KEY N: presses KEY until the bell has rung N times (once
# for each tune of the box).
bells_at_least() { [ "$(bells)" -ge "$1" ]; }
press_until_bells() {
  e2e_press_until "$1" bells_at_least "$2" || e2e_fail "the bell rang $(bells) times, expected $2"
}


# --- Out of paper: retry, then abort ----------------------------------------
start_with /dev/full
e2e_wait "FILE TO PRINT: REPORT.TXT"
e2e_record "$work/tty.log"
e2e_keys F2
e2e_wait "Printer (LPT1) is out of paper."
e2e_wait "or the SPACE BAR to try again."
# The retry fails again and the box comes back with its tune.
press_until_bells Space 2
e2e_wait "Printer (LPT1) is out of paper."
# Lower-case a aborts as A does.
e2e_press_until_exit "$work" a
expect_end 159 "Runtime error 159 at writing to the printer LPT1 (/dev/full: No space left on device)."

# --- A spooler command that fails: write fault, Esc aborts -----------------
start_with "|cat >/dev/null; exit 3"
e2e_wait "FILE TO PRINT: REPORT.TXT"
e2e_keys F2
e2e_wait "Check the printer. (LPT1)"
e2e_wait "Problem is Write fault"
e2e_press_until_exit "$work" Escape
expect_end 160 "Runtime error 160 at printing the job of the printer command \"cat >/dev/null; exit 3\" (exit status 3)."

# --- A printer that cannot be opened: the run stops before the form --------
start_with "$work/no-such-dir/out.pcl"
expect_end 3 "Runtime error 3 at opening the printer $work/no-such-dir/out.pcl (No such file or directory)."

# --- /dev/null: a whole job -------------------------------------------------
start_with /dev/null
e2e_wait "FILE TO PRINT: REPORT.TXT"
e2e_keys F2
e2e_wait "press the <ENTER> key"
e2e_finish_print
e2e_expect_exit "$work" 0
echo "e2e printer faults: ok"
