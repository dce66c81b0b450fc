# Helpers for end-to-end scripts that run the binary in batch, without a
# terminal. Source it after tmux_lib.sh; $bin is the binary.

# batch_ctrl_c TEXT ARGS...: starts a batch run on ARGS without a terminal,
# its standard error in ./err, presses Ctrl-C (SIGINT to it alone) once TEXT
# is on standard error, and sets rc to its exit code.
batch_ctrl_c() {
  local text=$1 pid
  shift
  env -u TERM setsid "$bin" "$@" </dev/null 2>err &
  pid=$!
  for _ in $(seq $((E2E_TIMEOUT * 10))); do grep -qF -- "$text" err && break; sleep 0.1; done
  kill -INT "$pid"
  rc=0
  wait "$pid" || rc=$?
}
