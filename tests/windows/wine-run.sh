#!/bin/sh
# Runs a Windows program under Wine on a private X server and returns its exit code. Arguments that
# are absolute Linux paths are passed as Wine sees them (the Linux root is drive Z:). Wine's output
# goes through a file so that no background process of wine keeps the test runner's pipe open.
program=$1
shift
for argument in "$@"; do
    case $argument in
    /*) argument="Z:$(printf '%s' "$argument" | tr / '\\')" ;;
    esac
    set -- "$@" "$argument"
    shift
done
log=$(mktemp)
xvfb-run -a -s "-screen 0 1280x1024x24" sh -c 'wineserver -p0; wine "$@"; status=$?; wineserver -w; exit $status' \
    wine-run "$program" "$@" >"$log" 2>&1
status=$?
cat "$log"
rm -f "$log"
exit $status
