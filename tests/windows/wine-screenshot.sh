#!/bin/sh
# Starts a Windows program under Wine on a private X server, waits until its window is drawn, checks
# that the program is still running a little later and saves a screenshot of the screen.
# Usage: wine-screenshot.sh PROGRAM OUT.png [COLOUR]
# Drawn means: at least 2000 pixels of COLOUR (an "rgb(r,g,b)" that the window shows), or without a
# colour at least 20 colours on the screen, where Wine's empty desktop has one.
set -u
log=$(mktemp)
xvfb-run -a -s "-screen 0 1024x768x24" sh -c '
    program=$1
    picture=$2
    colour=${3:-}
    drawn() {
        import -window root "$picture" 2>/dev/null || return 1
        if [ -n "$colour" ]; then
            count=$(convert "$picture" -fill black +opaque "$colour" -fill white -opaque "$colour" \
                    -format "%[fx:round(mean*w*h)]" info:)
            [ "$count" -ge 2000 ]
        else
            [ "$(convert "$picture" -format "%k" info:)" -ge 20 ]
        fi
    }
    wineserver -p0
    wine "$program" &
    pid=$!
    status=1
    for attempt in $(seq 1 60); do
        sleep 0.5
        kill -0 $pid 2>/dev/null || break
        if drawn; then
            sleep 2
            kill -0 $pid 2>/dev/null && drawn && status=0
            break
        fi
    done
    kill -0 $pid 2>/dev/null || echo "the program ended by itself"
    [ $status -eq 0 ] || echo "no drawn window of the program was seen"
    wineserver -k
    wait
    exit $status
' wine-screenshot "$@" >"$log" 2>&1
status=$?
cat "$log"
rm -f "$log"
[ $status -eq 0 ] && echo "screenshot: $2"
exit $status
