#!/usr/bin/env bash
# The tray on a real X desktop: a virtual display with a window manager and a system tray
# started here. The icon appears in the tray, its menu hangs up a simulated session, a click
# brings the window back; without a tray the window waits minimised, a second start brings it
# back, and the icon appears once a tray does.
# Usage: tray_desktop_test.sh VONALOR VONALORCTL
set -uo pipefail
vonalor="$1"
ctl="$2"
for tool in Xvfb openbox trayer xdotool xwininfo xprop; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed (scripts/bootstrap installs it)"
        exit 77
    fi
done

work="$(mktemp -d)"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    xwininfo -root -tree | grep -E "vonalor|trayer"
    exit 1
}
# Waits for a condition (a command) to hold; the programs run on the real clock, so the test
# waits on what they show, with a bound.
until_true() {
    local what="$1"
    shift
    for _ in $(seq 1 300); do
        if "$@"; then return 0; fi
        sleep 0.1
    done
    fail "$what"
}

exec 3<> >(:)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
read -r -t 20 display <&3 || fail "the virtual display did not start"
export DISPLAY=":$display" QT_QPA_PLATFORM=xcb
openbox >/dev/null 2>&1 &
pids+=($!)

start_tray() {
    trayer --edge top --align right --widthtype request --height 24 --SetDockType true >/dev/null 2>&1 &
    tray=$!
    pids+=($tray)
}
# The icon's centre inside the tray, empty while it is not there.
icon_centre() {
    xwininfo -root -tree | awk '
        /\("panel" "trayer"\)/ { inside = 1; next }
        inside && /\("vonalor" "Vonalor"\)/ {
            split($0, parts, /  +/)
            for (i in parts) if (parts[i] ~ /^[0-9]+x[0-9]+\+/) size = parts[i]
            for (i in parts) if (parts[i] ~ /^\+-?[0-9]+\+-?[0-9]+$/) place = parts[i]
            split(size, wh, /[x+]/); split(place, xy, /\+/)
            if (wh[1] > 64) next # a window of the program, not the icon
            printf "%d %d\n", xy[2] + wh[1] / 2, xy[3] + wh[2] / 2
            exit
        }'
}
icon_shown() { [ -n "$(icon_centre)" ]; }
icon_gone() { [ -z "$(icon_centre)" ]; }
status_is() { "$ctl" --home "$home" status 2>/dev/null | grep -q "$1"; }
# The main window: the one of its fixed size.
main_window() { xdotool search --class vonalor 2>/dev/null | while read -r w; do
    xwininfo -id "$w" | grep -q "Width: 451" && xwininfo -id "$w" | grep -q "Height: 510" && echo "$w"
done | head -1; }
window_state_is() { local w; w="$(main_window)"; [ -n "$w" ] && xprop -id "$w" WM_STATE | grep -q "window state: $1"; }
window_viewable() { local w; w="$(main_window)"; [ -n "$w" ] && xwininfo -id "$w" | grep -q "IsViewable"; }

# 1. With a tray: start hidden in it, hang up from its menu, click to bring the window back.
home="$work/home"
"$ctl" --home "$home" set IndulMin 1 >/dev/null || fail "cannot prepare the data home"
echo "at 1 connect Otthon setup 0" >"$work/scenario.txt"
start_tray
"$vonalor" --home "$home" --platform sim --sim-script "$work/scenario.txt" >"$work/vonalor.log" 2>&1 &
program=$!
pids+=($program)
until_true "the icon did not appear in the tray" icon_shown
until_true "the simulated session did not come up" status_is "state	Csatlakoztatva"
read -r x y <<<"$(icon_centre)"
visible_windows() { xdotool search --onlyvisible --class vonalor 2>/dev/null | wc -l; }
before="$(visible_windows)"
xdotool mousemove "$x" "$y" click 3
menu_open() { [ "$(visible_windows)" -gt "$before" ]; }
until_true "the tray menu did not open" menu_open
for _ in 1 2 3; do
    xdotool key --clearmodifiers Down Down Return
    status_is "Nincs aktív kapcsolat" && break
    sleep 0.3
done
until_true "the menu's hang-up did not end the session" status_is "Nincs aktív kapcsolat"
read -r x y <<<"$(icon_centre)"
xdotool mousemove "$x" "$y" click 1
until_true "a click on the icon did not bring the window back" window_viewable
until_true "the icon stayed in the tray beside the window" icon_gone
kill "$program"
wait "$program" 2>/dev/null
"$ctl" --home "$home" totals Otthon | grep -q "^Otthon	1	" || fail "the session was not booked once"

# 2. Without a tray: the window waits minimised; a second start brings it back; a tray that
# appears later shows the icon of a hidden program.
kill "$tray"
wait "$tray" 2>/dev/null
until_true "the tray did not go" sh -c '! xwininfo -root -tree | grep -q "(\"panel\" \"trayer\")"'
"$vonalor" --home "$home" --platform sim >"$work/vonalor2.log" 2>&1 &
program=$!
pids+=($program)
until_true "without a tray the window did not wait minimised" window_state_is Iconic
"$vonalor" --home "$home" --platform sim --answer-dialogs >"$work/second.log" 2>&1
grep -q "Az alkalmazás már fut egy példányban!" "$work/second.log" || fail "the second start said nothing"
until_true "the second start did not bring the window back" window_state_is Normal
kill "$program"
wait "$program" 2>/dev/null

"$vonalor" --home "$home" --platform sim >"$work/vonalor3.log" 2>&1 &
program=$!
pids+=($program)
until_true "without a tray the window did not wait minimised" window_state_is Iconic
start_tray
until_true "the icon did not appear once a tray did" icon_shown
echo "PASS"
