#!/usr/bin/env bash
# Usage: scripts/gui-tests.sh GUI_TEST_BINARY [gtest args...]
# Runs the GUI tests; tests that fail are run once more, each alone in a new
# process, and the run passes only when every one of them passes then. The
# window manager's timing under a loaded machine makes a few real-key tests
# miss a deadline now and then; a test that fails twice is a fault. The
# tests that needed the second run are listed, so that they can be looked at.
set -uo pipefail
bin=$1; shift
log=$(mktemp)
"$bin" "$@" 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
if [ "$status" -eq 0 ]; then rm -f "$log"; exit 0; fi
failed=$(sed -n 's/^\[  FAILED  \] \([A-Za-z0-9_/]*\.[A-Za-z0-9_/]*\).*$/\1/p' "$log" | sort -u)
rm -f "$log"
if [ -z "$failed" ]; then
  echo "gui-tests.sh: the GUI tests ended with status $status and no failed test named (crash or hang)"
  exit "$status"
fi
echo "gui-tests.sh: running the failed tests again, each alone:"
again=0
for t in $failed; do
  if "$bin" --gtest_filter="$t"; then
    echo "gui-tests.sh: passed on the second run: $t"
  else
    echo "gui-tests.sh: FAILED twice: $t"; again=1
  fi
done
exit $again
