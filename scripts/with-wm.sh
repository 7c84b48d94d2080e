#!/usr/bin/env bash
# Usage: scripts/with-wm.sh COMMAND [ARGS...]
# Runs COMMAND on the current X display under openbox with the GUI tests'
# window manager settings (tests/gui/wm/rc.xml). Waits at most 20 s for the
# window manager to announce itself (_NET_SUPPORTING_WM_CHECK on the root
# window) and fails the run when it does not.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
openbox --sm-disable --config-file "$root/tests/gui/wm/rc.xml" >/dev/null 2>&1 &
wm=$!
ready=0
for _ in $(seq 400); do
  if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then ready=1; break; fi
  kill -0 $wm 2>/dev/null || break
  sleep 0.05
done
if [ $ready -ne 1 ]; then
  echo "with-wm.sh: openbox did not start on display ${DISPLAY:-?}" >&2
  kill $wm 2>/dev/null
  exit 1
fi
"$@"
rc=$?
kill $wm 2>/dev/null
wait $wm 2>/dev/null
exit $rc
