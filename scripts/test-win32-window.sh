#!/usr/bin/env bash
# Drives the Windows program under Wine with real input, as a user would:
# xdotool's mouse and keyboard on the X display, openbox managing Wine's
# windows. Starts the program, opens the 文件 menu and 打开提取的好友 (Explorer
# on the QQ好友 folder), then 帮助 → 关于 and its 系统信息 button, and closes
# everything with the keyboard. A screenshot of every step goes to
# SHOT-FOLDER (PNG).
#
#   scripts/test-win32-window.sh PROGRAM.exe SHOT-FOLDER
#
# Runs inside scripts/test-win32.sh's display and Wine prefix. Prints what it
# checks; non-zero status on a failure.
set -uo pipefail

program=$(realpath "${1:?usage: test-win32-window.sh PROGRAM.exe SHOT-FOLDER}")
shots=$(realpath -m "${2:?usage: test-win32-window.sh PROGRAM.exe SHOT-FOLDER}")
title=苇航QQ好友提取器
failures=0
mkdir -p "$shots"
rm -f "$shots"/*.png

check() { # description, command...
    local what=$1
    shift
    if "$@"; then
        echo "window: ok: $what"
    else
        echo "window: FAILED: $what"
        failures=$((failures + 1))
    fi
}
shot() { # name
    xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng >"$shots/$1.png" 2>/dev/null
}
# The first visible window whose title is exactly $1, waited for up to 30 s.
window_named() {
    local id waited
    for ((waited = 0; waited < 60; waited++)); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1)
        [[ -n $id ]] && {
            echo "$id"
            return 0
        }
        sleep 0.5
    done
    return 1
}
gone() { # window title
    local waited
    for ((waited = 0; waited < 40; waited++)); do
        xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
        sleep 0.5
    done
    return 1
}
# Clicks at x, y within window $1.
click_in() {
    xdotool mousemove --window "$1" "$2" "$3" sleep 0.3 click 1
    sleep 2
}

# Wine's windows as the window manager's own, not inside one Wine desktop.
wine reg delete 'HKCU\Software\Wine\Explorer' /v Desktop /f >/dev/null 2>&1
wineserver --wait
openbox >/dev/null 2>&1 &
openbox_pid=$!
sleep 1

folder=$(dirname "$program")/QQ好友
wine "$program" >/dev/null 2>&1 &
pid=$!
if ! main=$(window_named "$title"); then
    echo "window: FAILED: the program's window did not show"
    shot 0-no-window
    kill "$pid" "$openbox_pid" 2>/dev/null
    exit 1
fi
sleep 2
shot 1-started
check "the window is shown" test -n "$main"

# 文件 → 打开提取的好友: the friends' folder in Explorer, a new window.
# Wine names an X window's class after its program.
before=$(xdotool search --onlyvisible --class 'explorer' 2>/dev/null | sort)
xdotool windowactivate --sync "$main" 2>/dev/null
click_in "$main" 18 10
shot 2-file-menu
xdotool key Down Return
explorer=
for ((waited = 0; waited < 40; waited++)); do
    [[ -n $explorer ]] && break
    sleep 0.5
    explorer=$(comm -13 <(echo "$before") <(xdotool search --onlyvisible --class 'explorer' 2>/dev/null | sort) \
        | head -1)
done
sleep 3
shot 3-friends-folder
check "打开提取的好友 made the folder beside the program" test -d "$folder"
check "打开提取的好友 opened a window (Explorer: $(xdotool getwindowname "$explorer" 2>/dev/null))" \
    test -n "$explorer"
if [[ -n $explorer ]]; then
    xdotool windowactivate --sync "$explorer" key alt+F4 2>/dev/null
    sleep 2
fi

# 帮助 → 关于 (the 文件 menu opened with the mouse, then Right to 帮助), then
# its 系统信息 button (Alt+S).
xdotool windowactivate --sync "$main" 2>/dev/null
click_in "$main" 18 10
xdotool key Right
sleep 2
shot 4-help-menu
xdotool key End Return
about=$(window_named "关于 $title")
sleep 1
shot 5-about
check "关于 opened the About window" test -n "$about"
if [[ -n $about ]]; then
    xdotool windowactivate --sync "$about" key alt+s 2>/dev/null
    sleep 3
    shot 6-system-information
    # Wine has no System Information tool: the program says so in its own box.
    box=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | grep -vx "$main" | head -1)
    check "系统信息 answered (the tool, or the message that it is unavailable)" test -n "$box"
    [[ -n $box ]] && xdotool windowactivate --sync "$box" key Return 2>/dev/null
    sleep 1
    xdotool windowactivate --sync "$about" key Escape 2>/dev/null
    check "the About window closes with Esc" gone "关于 $title"
fi

# Closing the window ends the program.
xdotool windowactivate --sync "$main" key alt+F4 2>/dev/null
for ((waited = 0; waited < 30; waited++)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.5
done
shot 7-closed
check "closing the window ends the program" bash -c "! kill -0 $pid 2>/dev/null"
kill "$pid" 2>/dev/null
kill "$openbox_pid" 2>/dev/null
wait "$openbox_pid" 2>/dev/null

echo "window: $failures failed; screenshots in $shots"
((failures == 0))
