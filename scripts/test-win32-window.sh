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
        echo "window: ok ($SECONDS s): $what"
    else
        echo "window: FAILED ($SECONDS s): $what"
        failures=$((failures + 1))
    fi
}
# The whole screen as NAME.png; with a window, that window alone as well
# (NAME-window.png): the screen's picture shows the Wine windows opened after
# the main one (menus, dialogs, message boxes) as black boxes, their own
# pictures show what they draw.
shot() { # name [X window id]
    xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng >"$shots/$1.png" 2>/dev/null
    if [[ -n ${2-} ]]; then
        xwd -id "$2" -silent | xwdtopnm 2>/dev/null | pnmtopng >"$shots/$1-window.png" 2>/dev/null
    fi
}
# The program's visible window other than its main one that came up last
# (a menu's popup is untitled, of the program's class).
popup() {
    local waited id
    for ((waited = 0; waited < 10; waited++)); do
        id=$(xdotool search --onlyvisible --class '^qqfriends\.exe$' 2>/dev/null | grep -vx "$main" | tail -1)
        [[ -n $id ]] && {
            echo "$id"
            return 0
        }
        sleep 0.5
    done
    return 1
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
# Raises window $1 and gives it the keyboard. (No --sync: inside Wine's
# desktop the window manager never sees the window become active, and the
# wait would only time out.)
activate() {
    xdotool windowactivate "$1" >/dev/null 2>&1
    sleep 0.5
}
# Clicks at x, y within window $1.
click_in() {
    xdotool mousemove --window "$1" "$2" "$3" sleep 0.3 click 1
    sleep 1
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
# The program ends itself with TerminateProcess, a SIGKILL under Wine: no
# word from this shell about it.
disown "$pid"
if ! main=$(window_named "$title"); then
    echo "window: FAILED: the program's window did not show"
    shot 0-no-window
    kill "$pid" "$openbox_pid" 2>/dev/null
    exit 1
fi
sleep 2
shot 1-started
check "the window is shown" test -n "$main"

msinfo_key='HKLM\Software\Microsoft\Shared Tools\MSInfo'
wine reg delete "$msinfo_key" /f >/dev/null 2>&1

# The menu bar's titles, within the window (below Wine's caption).
menu_y=29
file_x=18
help_x=57

# 文件 opens with the mouse and closes with Esc.
activate "$main"
click_in "$main" "$file_x" "$menu_y"
menu=$(popup)
shot 2-file-menu "$menu"
check "文件 opened its menu" test -n "$menu"
xdotool key Escape Escape
sleep 1
[[ -n $menu ]] && check "the menu closes with Esc" gone_id "$menu"

# 帮助 → 关于 (the last item, Up), then its 系统信息 button (Alt+S): first
# with no system information tool in the registry, as on a bare Wine.
click_in "$main" "$help_x" "$menu_y"
menu=$(popup)
shot 3-help-menu "$menu"
check "帮助 opened its menu" test -n "$menu"
xdotool key Up Return
about=$(window_named "关于 $title")
sleep 1
shot 4-about "$about"
check "关于 opened the About window" test -n "$about"
if [[ -n $about ]]; then
    activate "$about"
    xdotool key alt+s
    # The program says in its own box that there is no such tool.
    box=
    for ((waited = 0; waited < 20; waited++)); do
        box=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | grep -vx "$main" | head -1)
        [[ -n $box ]] && break
        sleep 0.5
    done
    sleep 1
    shot 5-system-information "$box"
    check "系统信息 with no tool in the registry: a message box says so" test -n "$box"
    if [[ -n $box ]]; then
        activate "$box"
        xdotool key Return
    fi
    sleep 1
    check "the message box closes with Enter" gone_id "$box"
    # With the tool in the registry where Windows names it (Wine's winver
    # standing in for it), the button starts it.
    wine reg add "$msinfo_key" /v PATH /d 'C:\windows\system32\winver.exe' /f >/dev/null 2>&1
    activate "$about"
    xdotool key alt+s
    tool=
    for ((waited = 0; waited < 30; waited++)); do
        tool=$(xdotool search --onlyvisible --class '^winver\.exe$' 2>/dev/null | tail -1)
        [[ -n $tool ]] && break
        sleep 0.5
    done
    sleep 1
    shot 5-system-information-tool "$tool"
    check "系统信息 started the tool the registry names" test -n "$tool"
    if [[ -n $tool ]]; then
        activate "$tool"
        xdotool key Return
        check "the tool closes with Enter" gone_id "$tool"
    fi
    wine reg delete "$msinfo_key" /f >/dev/null 2>&1
    activate "$about"
    xdotool key Escape
    check "the About window closes with Esc" gone "关于 $title"
fi

# 文件 → 打开提取的好友 (the first item): the friends' folder in Explorer, a
# window of explorer.exe named after the folder. Closed with Alt+F4.
activate "$main"
click_in "$main" "$file_x" "$menu_y"
xdotool key Down Return
explorer=$(window_named "QQ好友")
sleep 2
shot 6-friends-folder "$explorer"
check "打开提取的好友 made the folder beside the program" test -d "$folder"
check "打开提取的好友 opened Explorer on it" \
    bash -c "xprop -id '$explorer' WM_CLASS 2>/dev/null | grep -q '\"explorer.exe\"'"
if [[ -n $explorer ]]; then
    activate "$explorer"
    xdotool key alt+F4
    check "Explorer closes with Alt+F4" gone "QQ好友"
fi

# Closing the window ends the program.
activate "$main"
xdotool key alt+F4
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
