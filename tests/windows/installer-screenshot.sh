#!/bin/sh
# Starts the installer under Wine on a private X server, takes a screenshot of the screen once the
# window is drawn (its accent colour shows) and checks that the picture is not empty.
# Usage: installer-screenshot.sh INSTALLER.exe OUT.png
set -u
log=$(mktemp)
xvfb-run -a -s "-screen 0 1024x768x24" sh -c '
    installer=$1
    picture=$2
    wineserver -p0
    wine "$installer" &
    drawn=1
    for attempt in $(seq 1 60); do
        sleep 0.5
        import -window root "$picture" 2>/dev/null || continue
        accent=$(convert "$picture" -fill black +opaque "rgb(255,112,31)" -fill white -opaque "rgb(255,112,31)" \
                 -format "%[fx:round(mean*w*h)]" info:)
        if [ "$accent" -gt 2000 ]; then
            drawn=0
            break
        fi
    done
    wineserver -k
    wait
    colours=$(convert "$picture" -format "%k" info:)
    echo "accent pixels: ${accent:-0}, colours: ${colours}"
    [ "$drawn" -eq 0 ] && [ "$colours" -gt 20 ]
' screenshot "$@" >"$log" 2>&1
status=$?
cat "$log"
rm -f "$log"
[ $status -eq 0 ] && echo "screenshot: $2"
exit $status
