#!/usr/bin/env bash
# The README's first steps. ./scripts/try.sh and ./scripts/test.sh in either
# order: test.sh always builds and runs the tests, and fails when none ran;
# try.sh leaves the program on the PATH in ~/.local/bin and says so. The
# scripts run in a copy of scripts/ against stand-ins for deps.sh, cmake and
# ctest that keep a build's settings from one configure to the next as a
# CMake cache does. Then the real build installs under a prefix: the
# program, its manual and its documents, and the installed program runs.
set -euo pipefail
bin=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
source "$here/tmux_lib.sh"

e2e_new_work
fail() {
  echo "$*" >&2
  exit 1
}

repo="$work/repo"
tools="$work/tools"
mkdir -p "$repo/scripts" "$repo/samples" "$tools" "$work/home"
cp "$here/../scripts/try.sh" "$here/../scripts/test.sh" "$repo/scripts/"
printf 'A sample.\r\n' > "$repo/samples/REPORT.TXT"
printf '#!/bin/sh\nexit 0\n' > "$repo/scripts/deps.sh"
chmod +x "$repo/scripts/deps.sh"

# cmake: configure keeps every -D in BUILD/cache (QUIRETTE_TESTS ON unless
# set); --build makes the program, and the tests when they are on and no
# single target was asked for (none with STANDIN_NO_TESTS set); --install copies the program under --prefix.
cat > "$tools/cmake" <<'EOF'
#!/usr/bin/env bash
set -euo pipefail
case "$1" in
  --build)
    dir=$2
    target=all
    [ "${3:-}" = --target ] && target=$4
    printf '#!/bin/sh\necho "$0 $*" >> "%s/ran"\n' "$(cd "$dir" && pwd)" > "$dir/quirette"
    chmod +x "$dir/quirette"
    if [ "$target" = all ] && [ -z "${STANDIN_NO_TESTS:-}" ] &&
      grep -qx 'QUIRETTE_TESTS=ON' "$dir/cache"; then touch "$dir/tests"; fi
    ;;
  --install)
    dir=$2
    [ "$3" = --prefix ] || exit 2
    mkdir -p "$4/bin"
    cp "$dir/quirette" "$4/bin/quirette"
    ;;
  *)
    dir=
    defs=()
    while [ $# -gt 0 ]; do
      case "$1" in
        -B) dir=$2; shift ;;
        -D*) defs+=("${1#-D}") ;;
      esac
      shift
    done
    mkdir -p "$dir"
    touch "$dir/cache"
    grep -q '^QUIRETTE_TESTS=' "$dir/cache" || echo QUIRETTE_TESTS=ON >> "$dir/cache"
    for d in "${defs[@]}"; do
      key=${d%%=*}
      grep -v "^$key=" "$dir/cache" > "$dir/cache.new" || true
      echo "$d" >> "$dir/cache.new"
      mv "$dir/cache.new" "$dir/cache"
    done
    ;;
esac
EOF
# ctest: passes when the tests were built; otherwise "No tests were found!!!",
# an error only with --no-tests=error, as ctest has it.
cat > "$tools/ctest" <<'EOF'
#!/usr/bin/env bash
dir=
strict=no
while [ $# -gt 0 ]; do
  case "$1" in
    --test-dir) dir=$2; shift ;;
    --no-tests=error) strict=yes ;;
  esac
  shift
done
if [ -e "$dir/tests" ]; then echo "100% tests passed"; exit 0; fi
echo "No tests were found!!!"
[ "$strict" = yes ] && exit 8
exit 0
EOF
chmod +x "$tools/cmake" "$tools/ctest"

steps() {
  HOME="$work/home" PATH="$tools:/usr/bin:/bin" "$@"
}

# try.sh, then test.sh: the tests run.
steps "$repo/scripts/try.sh" > "$work/try.out" 2>&1 || fail "try.sh failed: $(cat "$work/try.out")"
steps "$repo/scripts/test.sh" > "$work/test.out" 2>&1 || fail "test.sh after try.sh failed: $(cat "$work/test.out")"
grep -qF "100% tests passed" "$work/test.out" || fail "test.sh after try.sh ran no test: $(cat "$work/test.out")"

# The other order, and try.sh again between: the tests still run.
rm -rf "$repo/build"
steps "$repo/scripts/test.sh" > "$work/test.out" 2>&1 || fail "test.sh alone failed"
steps "$repo/scripts/try.sh" > "$work/try.out" 2>&1 || fail "try.sh after test.sh failed"
steps "$repo/scripts/test.sh" > "$work/test.out" 2>&1 || fail "test.sh after both failed"
grep -qF "100% tests passed" "$work/test.out" || fail "test.sh after both ran no test"

# try.sh put the program in ~/.local/bin, opened the sample there, and said
# where it is and how to put it on the PATH; with it on the PATH the
# README's examples run as written.
[ -x "$work/home/.local/bin/quirette" ] || fail "try.sh did not install the program in ~/.local/bin"
grep -qF "samples/REPORT.TXT /F" "$repo/build/ran" || fail "try.sh did not open the sample text"
grep -qF "quirette is installed in $work/home/.local/bin" "$work/try.out" || fail "try.sh does not say where the program is"
grep -qF "export PATH=\"$work/home/.local/bin:\$PATH\"" "$work/try.out" || fail "try.sh does not say how to reach it"
HOME="$work/home" PATH="$work/home/.local/bin:$tools:/usr/bin:/bin" \
  "$repo/scripts/try.sh" > "$work/try.out" 2>&1 || fail "try.sh with ~/.local/bin on the PATH failed"
grep -qF "not on your PATH" "$work/try.out" && fail "try.sh asks for a PATH that has the program"
(cd "$work" && HOME="$work/home" PATH="$work/home/.local/bin:/usr/bin:/bin" quirette story.txt /c2) ||
  fail "quirette is not found on the PATH"
grep -qF "quirette story.txt /c2" "$repo/build/ran" || fail "the example did not run the program"

# A build whose tests were turned off (the README's install steps) gets them
# back; a run that finds no test is a failure, not a pass.
echo QUIRETTE_TESTS=OFF > "$repo/build/cache"
rm -f "$repo/build/tests"
steps "$repo/scripts/test.sh" > "$work/test.out" 2>&1 || fail "test.sh did not turn the tests on"
grep -qF "100% tests passed" "$work/test.out" || fail "test.sh did not turn the tests on"
# A build that yields no test at all fails the run rather than passing it.
rm -rf "$repo/build"
if STANDIN_NO_TESTS=1 steps "$repo/scripts/test.sh" > "$work/test.out" 2>&1; then
  fail "test.sh passed though no test ran: $(cat "$work/test.out")"
fi

# The real install: the program, its manual and documents under a prefix.
build=$(dirname "$bin")
cmake --install "$build" --prefix "$work/prefix" > "$work/install.out" || fail "cmake --install failed"
for f in bin/quirette share/man/man1/quirette.1 share/doc/quirette/REPORT.TXT share/doc/quirette/README.md; do
  [ -e "$work/prefix/$f" ] || fail "cmake --install did not install $f"
done
"$work/prefix/bin/quirette" --version | grep -qF "quirette 3.11" || fail "the installed program does not run"
echo "e2e_first_steps: ok"
