#!/usr/bin/env bash
# Builds Memora and runs every test: core tests (twice: C locale and a UTF-8
# locale), GUI tests under Xvfb with openbox as window manager, the core tests under ASan/UBSan and the
# fuzz targets for a short while.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
"$root/scripts/deps.sh" test

build="$root/build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$jobs"

status=0
echo "== core and GUI tests"
( cd "$build" && xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
    "$root/scripts/with-wm.sh" ctest --output-on-failure -j "$jobs" --timeout 900 ) || status=1

utf8=C.UTF-8
locale -a 2>/dev/null | grep -qi '^ja_JP.utf8$' && utf8=ja_JP.UTF-8
echo "== core tests under LANG=$utf8"
( cd "$build" && LANG=$utf8 LC_ALL=$utf8 ctest --output-on-failure -j "$jobs" \
    -E memora_gui_tests --timeout 900 ) || status=1

if [ "${MEMORA_QUICK:-0}" != 1 ]; then
  echo "== core tests under AddressSanitizer and UndefinedBehaviorSanitizer"
  san="$root/build-asan"
  cmake -S "$root" -B "$san" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMEMORA_CORE_ONLY=ON \
        -DMEMORA_BENCH=OFF -DMEMORA_SANITIZE=ON >/dev/null
  cmake --build "$san" -j "$jobs" --target memora_core_tests memora-probe
  # One process for all core tests: a sanitized process takes about a second
  # to start, which per test (as ctest runs them) would be most of the stage.
  ( cd "$san" && TZ=UTC MEMORA_CONFIG="$san/test-config.ini" ASAN_OPTIONS=detect_leaks=1 \
      timeout 1800 ./memora_core_tests ) || status=1
  ( cd "$san" && ctest --output-on-failure -R core_has_no_wx_includes ) || status=1

  if ls "$root"/tests/fuzz/*.cpp >/dev/null 2>&1; then
    echo "== fuzz targets (20 s each)"
    fz="$root/build-fuzz"
    cmake -S "$root" -B "$fz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMEMORA_CORE_ONLY=ON \
          -DMEMORA_BENCH=OFF -DMEMORA_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ >/dev/null
    names=()
    for src in "$root"/tests/fuzz/*.cpp; do names+=("$(basename "$src" .cpp)"); done
    cmake --build "$fz" -j "$jobs" --target "${names[@]}"
    # The targets run side by side, one per core.
    run_one() {
      local name=$1 fz=$2 root=$3
      local corpus="$fz/corpus-$name"; mkdir -p "$corpus"
      local seeds="$root/tests/fuzz/seeds/$name"
      if "$fz/$name" -max_total_time=20 -rss_limit_mb=2048 "$corpus" $( [ -d "$seeds" ] && echo "$seeds" ) \
           >"$fz/$name.log" 2>&1; then
        echo "$name: ok ($(grep -o 'Done [0-9]* runs' "$fz/$name.log" | tail -1))"
      else
        # One write, so that the lines of two targets do not mix.
        printf '%s\n' "$name: FAILED" "$(tail -40 "$fz/$name.log")"; return 1
      fi
    }
    export -f run_one
    printf '%s\n' "${names[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {} "$fz" "$root" || status=1
  fi
fi

if [ $status -eq 0 ]; then echo "all test stages passed"; else echo "some test stage failed"; fi
exit $status
