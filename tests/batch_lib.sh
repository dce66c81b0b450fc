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
  e2e_until grep -qF -- "$text" err || true
  kill -INT "$pid"
  rc=0
  wait "$pid" || rc=$?
}
