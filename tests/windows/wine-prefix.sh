#!/bin/sh
# Makes a fresh Wine prefix at $WINEPREFIX: wine's own fonts installed, windows inside a virtual desktop
# (closing a window then takes no extra seconds). Wine's output goes through a file so that no background
# process of wine keeps the test runner's pipe open.
set -u
log=$(mktemp)
(
    set -e
    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    wineserver -p0
    wine wineboot --init
    wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f
    wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f
    cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
    wineserver -w
) >"$log" 2>&1
status=$?
[ $status -eq 0 ] || cat "$log"
rm -f "$log"
exit $status
