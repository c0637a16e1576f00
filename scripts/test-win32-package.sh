#!/usr/bin/env bash
# Installs, starts and uninstalls the Windows package (scripts/package-win32.sh)
# under Wine, as a user would: the NSIS installer silently for this user, then
# the program from its Start-menu folder, then the uninstaller that Windows'
# 添加/删除程序 names; the zip unpacked and its program started likewise.
#
#   scripts/test-win32-package.sh PACKAGE-FOLDER
#
# Runs inside scripts/test-win32.sh's display and Wine prefix (WINEPREFIX set,
# the prefix booted). Prints what it checks; non-zero status on a failure.
set -uo pipefail

package_dir=$(realpath "${1:?usage: test-win32-package.sh PACKAGE-FOLDER}")
setup=$(ls "$package_dir"/qqfriends-*-windows-x64-setup.exe)
zipfile=$(ls "$package_dir"/qqfriends-*-windows-x64.zip)
version=$(basename "$zipfile" | sed 's/^qqfriends-\(.*\)-windows-x64\.zip$/\1/')
user_dir=$WINEPREFIX/drive_c/users/$(id -un)
installed=$user_dir/AppData/Local/Programs/qqfriends
shortcut="$user_dir/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/苇航QQ好友提取器.lnk"
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\qqfriends'
failures=0

check() { # description, command...
    local what=$1
    shift
    if "$@"; then
        echo "package: ok: $what"
    else
        echo "package: FAILED: $what"
        failures=$((failures + 1))
    fi
}

# Starts the program, sees it running with its window after a few seconds, and
# closes it as the window's close button would (WM_CLOSE, through taskkill).
starts_and_closes() {
    local program=$1 pid
    wine "$program" >/dev/null 2>&1 &
    pid=$!
    local waited=0
    while ((waited < 30)); do
        sleep 1
        waited=$((waited + 1))
        wine tasklist 2>/dev/null | grep -qi '^qqfriends.exe' && break
    done
    sleep 2
    kill -0 "$pid" 2>/dev/null || {
        echo "package: the program ended by itself"
        return 1
    }
    wine taskkill /IM qqfriends.exe >/dev/null 2>&1
    for ((waited = 0; waited < 20; waited++)); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 1
    done
    if kill -0 "$pid" 2>/dev/null; then
        echo "package: the program did not close"
        kill "$pid"
        return 1
    fi
}

# The version resource's version text ("2.08" for 2.8.0), as Explorer shows
# it. (--version of a window program shows a message box on Windows.)
version_text=$(echo "$version" | awk -F. '{ printf "%d.%02d", $1, $2 }')
version_is() { # program
    wrestool -x --raw -t16 "$1" | strings -el | grep -qx "$version_text"
}

registry_has() { # value name, expected text
    # reg prints in the console's code page (936 here).
    wine reg query "$uninstall_key" /v "$1" 2>/dev/null | iconv -f GB18030 -t UTF-8 | tr -d '\r' \
        | grep -q "$2"
}

# --- the installer ------------------------------------------------------------
wine "$setup" /S
wineserver --wait
check "installed for this user" test -f "$installed/qqfriends.exe"
check "Qt and the runtime beside it" test -f "$installed/Qt6Widgets.dll" -a -f "$installed/platforms/qwindows.dll" \
    -a -f "$installed/libstdc++-6.dll" -a -f "$installed/readme.txt" -a -f "$installed/qqfriends.ico"
check "Start-menu entry" test -f "$shortcut"
check "listed in 添加/删除程序" registry_has DisplayName 苇航QQ好友提取器
check "its version there" registry_has DisplayVersion "$version"
check "its uninstaller there" registry_has UninstallString 'uninstall.exe'
check "the installed program carries its version" version_is "$installed/qqfriends.exe"
check "the installed program starts and closes" starts_and_closes "$installed/qqfriends.exe"

# The user's friends' files, beside the program as the program puts them.
mkdir -p "$installed/QQ好友"
echo "saved friends" >"$installed/QQ好友/同学.xls"

# --- the uninstaller, as 添加/删除程序 runs it, silently ---------------------
uninstaller=$(wine reg query "$uninstall_key" /v UninstallString 2>/dev/null | tr -d '\r' \
    | sed -n 's/.*REG_SZ *"\(.*\)".*/\1/p')
# _?= keeps NSIS's uninstaller in place, so that its end is the end of the run.
wine "$uninstaller" /S "_?=$(winepath -w "$installed")"
wineserver --wait
check "the program is gone" test ! -e "$installed/qqfriends.exe" -a ! -e "$installed/Qt6Core.dll" \
    -a ! -e "$installed/platforms"
check "the Start-menu entry is gone" test ! -e "$shortcut"
check "no longer in 添加/删除程序" bash -c "! wine reg query '$uninstall_key' >/dev/null 2>&1"
check "the friends' files stay" grep -qx "saved friends" "$installed/QQ好友/同学.xls"
rm -f "$installed/uninstall.exe"

# --- the zip ----------------------------------------------------------------
unpacked=$user_dir/Desktop/unpacked
rm -rf "$unpacked"
mkdir -p "$unpacked"
unzip -q "$zipfile" -d "$unpacked"
program=$(echo "$unpacked"/qqfriends-*/qqfriends.exe)
check "the zip's program carries its version" version_is "$program"
check "the zip's program starts and closes" starts_and_closes "$program"
check "the zip's command-line tool runs" bash -c "wine '$(dirname "$program")/qqfriends-extract.exe' --version | tr -d '\r' | grep -qx 'qqfriends-extract $version'"

echo "package: $failures failed"
((failures == 0))
