#!/bin/sh
# Runs a Windows program under Wine on a private X server and returns its exit code. Wine's output goes
# through a file so that no background process of wine keeps the test runner's pipe open.
log=$(mktemp)
xvfb-run -a -s "-screen 0 1280x1024x24" sh -c 'wineserver -p0; wine "$@"; status=$?; wineserver -w; exit $status' \
    wine-run "$@" >"$log" 2>&1
status=$?
cat "$log"
rm -f "$log"
exit $status
