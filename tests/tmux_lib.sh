# Helpers for end-to-end tests that drive the real binary in tmux.
# Source it; call e2e_start WORKDIR COMMAND..., then e2e_wait / e2e_keys.

# The program's paper is the machine's unless a script says otherwise.
export PAPERSIZE=letter

E2E_SOCKET="quirette-e2e-$$-$RANDOM"
E2E_TIMEOUT=${E2E_TIMEOUT:-20}

e2e_tmux() { tmux -L "$E2E_SOCKET" -f /dev/null "$@"; }

e2e_cleanup() { e2e_tmux kill-server >/dev/null 2>&1 || true; }
trap e2e_cleanup EXIT

# e2e_new_work: a fresh working directory in $work, removed at the end
# together with the tmux server.
e2e_new_work() {
  work=$(mktemp -d)
  trap 'e2e_cleanup; rm -rf "$work"' EXIT
}
# A script stopped by a signal (a CTest timeout) still runs its EXIT trap.
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# e2e_start DIR CMD...: runs CMD in DIR in an 80x25 pane (E2E_COLS x
# E2E_ROWS when set); its exit code goes to DIR/rc, and the code of an
# earlier run there is removed first.
e2e_start() {
  local dir=$1
  shift
  rm -f "$dir/rc"
  local cmd
  printf -v cmd '%q ' "$@"
  e2e_tmux new-session -d -s main -x "${E2E_COLS:-80}" -y "${E2E_ROWS:-25}" \
    "cd $(printf %q "$dir") && TERM=screen $cmd; echo \$? > rc; sleep 600"
}

e2e_screen() { e2e_tmux capture-pane -p -t main; }

# e2e_joined_screen: the screen with the rows a long line wrapped onto
# joined again, so that a message longer than a row is one line.
e2e_joined_screen() { e2e_tmux capture-pane -p -J -t main; }

# e2e_wait TEXT: waits until TEXT is on the screen, or fails.
e2e_wait() {
  local text=$1 i
  for ((i = 0; i < E2E_TIMEOUT * 10; i++)); do
    if e2e_screen | grep -qF -- "$text"; then return 0; fi
    sleep 0.1
  done
  echo "timed out waiting for: $text" >&2
  echo "---- screen ----" >&2
  e2e_screen >&2
  return 1
}

# e2e_wait_exit DIR: waits for the program to end; prints its exit code.
e2e_wait_exit() {
  local dir=$1 i
  for ((i = 0; i < E2E_TIMEOUT * 10; i++)); do
    if [ -s "$dir/rc" ]; then cat "$dir/rc"; return 0; fi
    sleep 0.1
  done
  echo "timed out waiting for the program to end" >&2
  e2e_screen >&2
  return 1
}

e2e_keys() { e2e_tmux send-keys -t main "$@"; }

# e2e_fail MESSAGE: reports a failed check with the screen, and ends the script.
e2e_fail() {
  echo "$*" >&2
  echo "---- screen ----" >&2
  e2e_screen >&2
  exit 1
}

# e2e_expect_exit DIR CODE [WHAT]: waits for the program started in DIR to
# end, and fails (naming WHAT) unless it ended with CODE.
e2e_expect_exit() {
  local rc
  rc=$(e2e_wait_exit "$1") || e2e_fail "${3:+$3: }the program did not end"
  [ "$rc" = "$2" ] || e2e_fail "${3:+$3: }exit code $rc, expected $2"
}

# e2e_finish_print: at the re-feed prompt: Enter, no title page, and Space
# on the completion screen.
e2e_finish_print() {
  e2e_keys Enter
  e2e_wait "Do you want a title page? (Y/N)"
  e2e_keys n
  e2e_wait "OK, you're all done."
  e2e_keys Space
}

# e2e_print_plain DIR REFEED: F2, Enter at the re-feed prompt when REFEED is
# "refeed" (paper moves), no title page, a key at the completion screen, and
# the program started in DIR ends with 0.
e2e_print_plain() {
  e2e_keys F2
  if [ "${2:-}" = refeed ]; then
    e2e_wait "When you are ready to start again, press the <ENTER> key" ||
      e2e_fail "no re-feed prompt"
    e2e_keys Enter
  fi
  e2e_wait "Do you want a title page?" || e2e_fail "no title question"
  e2e_keys n
  e2e_wait "OK, you're all done." || e2e_fail "no completion screen"
  e2e_keys x
  e2e_expect_exit "$1" 0 "the run did not end with 0"
}

# e2e_finish_file_print: after F2 with a regular file or a PDF as the
# printer, where no paper moves: no re-feed prompt, so straight to the title
# question (no title page), then Space on the completion screen.
e2e_finish_file_print() {
  e2e_wait "Do you want a title page? (Y/N)"
  e2e_shows "press the <ENTER> key" && e2e_fail "a re-feed prompt for a file"
  e2e_keys n
  e2e_wait "OK, you're all done."
  e2e_keys Space
}

# e2e_shows TEXT: true when TEXT is on the screen.
e2e_shows() { e2e_screen | grep -qF -- "$1"; }

# e2e_until CHECK...: waits until the command CHECK succeeds; false when it
# never does.
e2e_until() {
  local i
  for ((i = 0; i < E2E_TIMEOUT * 10; i++)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# e2e_press_until KEY CHECK...: presses KEY each second until the command
# CHECK succeeds; false when it never does. A box that plays a tune drops
# keys typed meanwhile, so one press may not be enough.
e2e_press_until() {
  local key=$1 i
  shift
  for ((i = 0; i < E2E_TIMEOUT * 10; i++)); do
    "$@" && return 0
    ((i % 10 == 0)) && e2e_keys "$key"
    sleep 0.1
  done
  return 1
}

# e2e_press_until_exit DIR KEY: presses KEY each second until the program
# started in DIR has ended.
e2e_press_until_exit() {
  e2e_press_until "$2" test -s "$1/rc" || e2e_fail "the program did not end on $2"
}

# e2e_wait_gone TEXT: waits until TEXT has left the screen, or fails.
e2e_wait_gone() {
  local text=$1 i
  for ((i = 0; i < E2E_TIMEOUT * 10; i++)); do
    if ! e2e_screen | grep -qF -- "$text"; then return 0; fi
    sleep 0.1
  done
  echo "timed out waiting for this to go: $text" >&2
  echo "---- screen ----" >&2
  e2e_screen >&2
  return 1
}

# e2e_record FILE: appends everything the program writes to the terminal to FILE.
e2e_record() { e2e_tmux pipe-pane -t main -o "cat >> $(printf %q "$1")"; }

# e2e_restart: ends the running server; the next e2e_start gets a server of
# its own (a server that is still going down would refuse it).
E2E_RUN=0
e2e_restart() {
  e2e_cleanup
  E2E_RUN=$((E2E_RUN + 1))
  E2E_SOCKET="quirette-e2e-$$-$RANDOM-$E2E_RUN"
}
