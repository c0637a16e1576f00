#!/usr/bin/env bash
# Drives the Windows program under Wine with real input, as a user would:
# xdotool's mouse and keyboard on the X display, openbox managing the window
# of Wine's desktop. Starts the program, opens the 文件 menu, then 帮助 → 关于
# and its 系统信息 button, then 文件 → 打开提取的好友 (Explorer on the QQ好友
# folder; last, as Explorer takes the keyboard), and closes everything with
# the keyboard. A screenshot of every step goes to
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
gone_id() { # X window id
    local waited
    for ((waited = 0; waited < 20; waited++)); do
        xdotool getwindowname "$1" >/dev/null 2>&1 || return 0
        xwininfo -id "$1" 2>/dev/null | grep -q IsViewable || return 0
        sleep 0.5
    done
    return 1
}
# Clicks at x, y within window $1.
click_in() {
    xdotool mousemove --window "$1" "$2" "$3" sleep 0.3 click 1
    sleep 2
}

# The windows inside the Wine desktop that scripts/test-win32.sh sets up
# (1024x768; openbox manages the desktop's own window): each top-level
# window of Wine's still has an X window of its own there, named by its
# title, with its program as its class.
openbox >/dev/null 2>&1 &
openbox_pid=$!
sleep 1

folder=$(dirname "$program")/QQ好友
rm -rf "$folder"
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

# The menu bar's titles, within the window (below Wine's caption).
menu_y=29
file_x=18
help_x=57

# 文件 opens with the mouse and closes with Esc. (Wine paints Qt's menu
# popups black; they work with the keyboard all the same.)
xdotool windowactivate --sync "$main" 2>/dev/null
click_in "$main" "$file_x" "$menu_y"
shot 2-file-menu
xdotool key Escape Escape
sleep 1

# 帮助 → 关于 (the last item, Up), then its 系统信息 button (Alt+S).
click_in "$main" "$help_x" "$menu_y"
shot 3-help-menu
xdotool key Up Return
about=$(window_named "关于 $title")
sleep 1
shot 4-about
check "关于 opened the About window" test -n "$about"
if [[ -n $about ]]; then
    xdotool windowactivate --sync "$about" key alt+s 2>/dev/null
    sleep 3
    shot 5-system-information
    # Wine has no System Information tool: the program says so in its own box.
    box=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | grep -vx "$main" | head -1)
    check "系统信息 answered (the tool, or the message that it is unavailable)" test -n "$box"
    [[ -n $box ]] && xdotool windowactivate --sync "$box" key Return 2>/dev/null
    sleep 1
    check "the message box closes with Enter" gone_id "$box"
    xdotool windowactivate --sync "$about" key Escape 2>/dev/null
    check "the About window closes with Esc" gone "关于 $title"
fi

# 文件 → 打开提取的好友 (the first item): the friends' folder in Explorer, a
# window of explorer.exe named after the folder. Closed with Alt+F4.
xdotool windowactivate --sync "$main" 2>/dev/null
click_in "$main" "$file_x" "$menu_y"
xdotool key Down Return
explorer=$(window_named "QQ好友")
sleep 2
shot 6-friends-folder
check "打开提取的好友 made the folder beside the program" test -d "$folder"
check "打开提取的好友 opened Explorer on it" \
    bash -c "xprop -id '$explorer' WM_CLASS 2>/dev/null | grep -q '\"explorer.exe\"'"
if [[ -n $explorer ]]; then
    xdotool windowactivate --sync "$explorer" key alt+F4 2>/dev/null
    check "Explorer closes with Alt+F4" gone "QQ好友"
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
