#!/usr/bin/env bash
# The Debian package as a user gets it: made by CPack from this build, checked
# by lintian, installed with apt-get, used (both programs, the window on the
# display in DISPLAY against the stand-in mail service on 127.0.0.1), purged,
# and the machine checked to be as it was. Needs root or sudo without a password
# (exit 77, "skipped", otherwise, and when a qqfriends package is installed
# already, which this test would replace).
#   test_package.sh BUILD_DIR VERSION MAILSTUB
set -euo pipefail

build_dir=$1
version=$2
mailstub=$3
here=$(cd "$(dirname "$0")" && pwd)
skip=77

say() { printf '== %s\n' "$*"; }
fail() {
    printf 'FAIL: %s\n' "$*" >&2
    exit 1
}

if [[ $(id -u) == 0 ]]; then
    as_root() { "$@"; }
elif sudo -n true 2>/dev/null; then
    as_root() { sudo -n "$@"; }
else
    echo "SKIP: installing a package needs root or sudo without a password" >&2
    exit "$skip"
fi
if dpkg-query -W -f='${db:Status-Abbrev}' qqfriends 2>/dev/null | grep -q '^.[^n]'; then
    echo "SKIP: a qqfriends package is installed on this machine; purge it to run this test" >&2
    exit "$skip"
fi
[[ -n ${DISPLAY:-} ]] || fail "no display (run under xvfb-run, as the test command does)"

work=$(mktemp -d)
# apt's download user and the unprivileged user below read from here.
chmod 755 "$work"
installed=0
pids=()
cleanup() {
    local status=$?
    for pid in "${pids[@]}"; do
        kill -- "-$pid" 2>/dev/null || kill "$pid" 2>/dev/null || true
    done
    if ((installed)); then
        echo "Purging the package after a failure" >&2
        as_root env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q \
            -o DPkg::Lock::Timeout=600 qqfriends >/dev/null || status=1
    fi
    as_root rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT

apt_get() {
    as_root env DEBIAN_FRONTEND=noninteractive apt-get -y -q -o DPkg::Lock::Timeout=600 "$@"
}
package_states() {
    dpkg-query -W -f='${binary:Package} ${Version} ${db:Status-Abbrev}\n' | sort
}

# --- Build ------------------------------------------------------------------
say "cpack -G DEB"
cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$work/package"
deb=$work/package/qqfriends_${version}_$(dpkg --print-architecture).deb
[[ -f $deb ]] || fail "no $(basename "$deb"): $(ls "$work/package")"

say "dpkg -c $(basename "$deb")"
dpkg -c "$deb" | tee "$work/contents"
awk '{print $6}' "$work/contents" | sed 's|^\./|/|; s|/$||' | grep -v '^$' >"$work/paths"
for path in /usr/bin/qqfriends /usr/bin/qqfriends-extract \
    /usr/share/applications/qqfriends.desktop \
    /usr/share/icons/hicolor/scalable/apps/qqfriends.svg \
    /usr/share/icons/hicolor/48x48/apps/qqfriends.png \
    /usr/share/icons/hicolor/256x256/apps/qqfriends.png \
    /usr/share/qqfriends/readme.txt \
    /usr/share/man/man1/qqfriends.1.gz /usr/share/man/man1/qqfriends-extract.1.gz \
    /usr/share/doc/qqfriends/copyright /usr/share/doc/qqfriends/changelog.gz; do
    grep -qxF "$path" "$work/paths" || fail "the package lacks $path"
done
grep -q '^-rwxr-xr-x root/root .* \./usr/bin/qqfriends$' "$work/contents" ||
    fail "/usr/bin/qqfriends is not an executable owned by root"

say "dpkg -I"
dpkg-deb -I "$deb"
field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == qqfriends && $(field Version) == "$version" ]] || fail "name or version"
[[ $(field Maintainer) =~ ^[^\<]+\ \<[^@]+@[^\>]+\>$ ]] || fail "maintainer: $(field Maintainer)"
# Computed from the binaries, and the plugins the binaries can't name.
for dependency in libqt6webenginewidgets6 libqt6webenginecore6-bin libqt6widgets6 libc6 libqt6svg6 \
    xdg-utils qt6-translations-l10n; do
    field Depends | grep -qE "(^|, )$dependency( |,|$)" || fail "Depends lacks $dependency"
done
# Any one font with Chinese characters will do.
field Depends | grep -qF "fonts-noto-cjk | fonts-wqy-microhei | fonts-wqy-zenhei" ||
    fail "Depends lacks a Chinese font: $(field Depends)"
description=$(field Description)
grep -q 'QQ Mail' <<<"$description" || fail "no English description"
grep -q '苇航QQ好友提取器' <<<"$description" || fail "no Chinese description"
for format in .xls .xlsx .vcf 保存格式; do
    grep -qF "$format" <<<"$description" || fail "the description does not name $format"
done
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/qqfriends/changelog.gz | gzip -dc >"$work/changelog"
[[ $(dpkg-parsechangelog -l "$work/changelog" -S Version) == "$version" ]] ||
    fail "the changelog's latest entry is not $version"

say "AppStream metainfo"
# The id is the maker's (QQFRIENDS_APP_ID): the one metainfo file there is.
metainfo=$(grep -x '/usr/share/metainfo/[^/]*\.metainfo\.xml' "$work/paths") ||
    fail "the package has no metainfo file in /usr/share/metainfo"
[[ $(wc -l <<<"$metainfo") == 1 ]] || fail "more than one metainfo file: $metainfo"
mkdir "$work/tree"
dpkg-deb -x "$deb" "$work/tree"
appstreamcli validate --no-net --explain "$work/tree$metainfo" ||
    fail "appstreamcli validate reports errors in $metainfo"
# With the desktop entry it names and the icons beside it.
appstreamcli validate-tree --no-net --explain "$work/tree" ||
    fail "appstreamcli validate-tree reports errors"
grep -qF '<launchable type="desktop-id">qqfriends.desktop</launchable>' "$work/tree$metainfo" ||
    fail "the metainfo does not name qqfriends.desktop"
newest=$(grep -o '<release version="[^"]*"' "$work/tree$metainfo" | head -n1 | cut -d'"' -f2)
[[ $newest == "$version" ]] || fail "the metainfo's newest release is $newest, not $version"
# The README's screenshots, each one.
readme_shots=$(grep -o 'docs/screenshots/[^)]*\.png' "$here/../../README.md" | sed 's|.*/||' | sort -u)
metainfo_shots=$(grep -o '<image>[^<]*</image>' "$work/tree$metainfo" | sed 's|</image>||; s|.*/||' | sort -u)
[[ -n $readme_shots && $readme_shots == "$metainfo_shots" ]] ||
    fail "screenshots: the README shows $(echo $readme_shots), the metainfo $(echo $metainfo_shots)"
for size in 48 256; do
    file "$work/tree/usr/share/icons/hicolor/${size}x$size/apps/qqfriends.png" |
        grep -q ", $size x $size," || fail "the ${size}x$size icon is not $size pixels square"
done

say "lintian"
lintian --fail-on error --info "$deb" || fail "lintian reports errors"

# --- Install ----------------------------------------------------------------
package_states >"$work/packages-before"
while read -r path; do
    [[ -e $path || -L $path ]] && echo "$path"
done <"$work/paths" >"$work/existing-before"
friends_beside_program_before=$([[ -e /usr/bin/QQ好友 ]] && echo yes || echo no)

say "apt-get install $deb"
installed=1
apt_get install --no-install-recommends "$deb"
dpkg -L qqfriends >"$work/listed"
while read -r path; do
    [[ -e $path ]] || fail "dpkg -L lists $path, which is not there"
done <"$work/listed"
grep -qxF /usr/share/qqfriends/readme.txt "$work/listed" || fail "dpkg -L lacks the help text"

# --- The installed command-line tool ----------------------------------------
say "qqfriends-extract --version"
extract_version=$(/usr/bin/qqfriends-extract --version)
echo "$extract_version"
[[ $(head -n1 <<<"$extract_version") == "qqfriends-extract $version" ]] ||
    fail "qqfriends-extract --version: $extract_version"
window_version=$(env -u DISPLAY /usr/bin/qqfriends --version)
echo "$window_version"
[[ $(head -n1 <<<"$window_version") == "qqfriends $version" ]] || fail "qqfriends --version"
grep -q 'Qt WebEngine .*（Chromium [0-9.]*' <<<"$window_version" || fail "no Chromium version"
# The help names the help file where the package put it.
env -u DISPLAY /usr/bin/qqfriends --help | grep -qxF /usr/share/qqfriends/readme.txt ||
    fail "qqfriends --help does not name /usr/share/qqfriends/readme.txt"

cp "$here/page.txt" "$work/page.txt"
chmod 644 "$work/page.txt"
# 张三 and 李四 in GB18030, each followed by a TAB and the address.
has_friends() {
    LC_ALL=C grep -aq $'\xD5\xC5\xC8\xFD\t111@qq.com\r' "$1" &&
        LC_ALL=C grep -aq $'\xC0\xEE\xCB\xC4\t222@qq.com\r' "$1"
}
# A login's surroundings for a user with only a home folder: no desktop
# settings, so the documents folder is ~/Documents.
clean_env() {
    local home=$1
    shift
    env -i PATH=/usr/bin:/bin HOME="$home" LANG=C.UTF-8 "$@"
}

say "extraction into a folder"
mkdir "$work/out" "$work/home"
written=$(clean_env "$work/home" /usr/bin/qqfriends-extract --out "$work/out" "$work/page.txt")
[[ $written == "$work/out/同学.xls" ]] || fail "qqfriends-extract printed '$written'"
has_friends "$work/out/同学.xls" || fail "the friends are not in $written"

# Without --out an installed program writes into the documents folder: /usr/bin
# belongs to the package manager, for root as for anyone.
say "extraction into the documents folder, as $(id -un)"
written=$(clean_env "$work/home" /usr/bin/qqfriends-extract "$work/page.txt")
[[ $written == "$work/home/Documents/QQ好友/同学.xls" ]] || fail "written to '$written'"
has_friends "$written" || fail "the friends are not in $written"

if [[ $(id -u) == 0 ]]; then
    say "extraction into the documents folder, as nobody"
    mkdir "$work/nobody"
    chown nobody:nogroup "$work/nobody"
    written=$(setpriv --reuid=nobody --regid=nogroup --clear-groups \
        env -i PATH=/usr/bin:/bin HOME="$work/nobody" LANG=C.UTF-8 \
        /usr/bin/qqfriends-extract "$work/page.txt")
    [[ $written == "$work/nobody/Documents/QQ好友/同学.xls" ]] || fail "written to '$written'"
    has_friends "$written" || fail "the friends are not in $written"
    [[ $(stat -c %U "$written") == nobody ]] || fail "$written does not belong to nobody"
fi

# --- The installed window program -------------------------------------------
say "qqfriends on $DISPLAY against the stand-in mail service"
"$mailstub" >"$work/mailstub.log" &
pids+=($!)
for _ in $(seq 50); do
    [[ -s $work/mailstub.log ]] && break
    sleep 0.2
done
mail_url=$(head -n1 "$work/mailstub.log")
[[ $mail_url == http://127.0.0.1:* ]] || fail "the stand-in mail service did not start"

# "帮助内容" hands the help text to the desktop's opener, xdg-open: a stand-in
# notes what it was given.
mkdir -p "$work/window/bin"
cat >"$work/window/bin/xdg-open" <<EOF
#!/bin/sh
printf '%s\n' "\$*" >>"$work/window/opened"
EOF
chmod 755 "$work/window/bin/xdg-open"

# start_window HOME [command prefix...]: starts the installed program in a
# session of its own (so that the browser's helper processes end with it),
# with nothing of this shell's environment but the display, and waits for its
# window; sets app and window.
start_window() {
    local home=$1
    shift
    setsid "$@" env -i PATH="$work/window/bin:/usr/bin:/bin" HOME="$home" LANG=C.UTF-8 \
        DISPLAY="$DISPLAY" ${XAUTHORITY:+XAUTHORITY="$home/.Xauthority"} \
        ${sandbox_off:+QTWEBENGINE_DISABLE_SANDBOX=1} \
        QQFRIENDS_MAIL_HOME_URL="$mail_url" /usr/bin/qqfriends >"$home.log" 2>&1 &
    app=$!
    pids+=("$app")
    window=
    for _ in $(seq 120); do
        window=$(xdotool search --onlyvisible --pid "$app" --name '^苇航QQ好友提取器$' 2>/dev/null | head -n1) || true
        [[ -n $window ]] && break
        sleep 0.5
    done
    [[ -n $window ]] || fail "no window \"苇航QQ好友提取器\"; the program said: $(cat "$home.log")"
    xwininfo -id "$window" | grep -E 'Map State|Width|Height'
    # The desktop matches the window to its menu entry by its class.
    local class
    class=$(xprop -id "$window" WM_CLASS)
    echo "$class"
    [[ $class == *", \"$(sed -n 's/^StartupWMClass=//p' /usr/share/applications/qqfriends.desktop)\"" ]] ||
        fail "the window's class is not the menu entry's StartupWMClass: $class"
}
# The display's key for a home folder; xvfb-run keeps its own in a file only
# root reads.
display_key() {
    [[ -n ${XAUTHORITY:-} ]] || return 0
    xauth -f "$XAUTHORITY" nextract - "$DISPLAY" | xauth -q -f "$1/.Xauthority" nmerge -
}

# The menus, as a person uses them: a click on "文件" opens it; Right moves to
# "帮助", whose first item is "帮助内容"; Up from nothing in "文件" is "退出".
open_file_menu() {
    eval "$(xdotool getwindowgeometry --shell "$window")"
    xdotool mousemove --sync $((X + 16)) $((Y + 10)) click 1
    sleep 1
}
quit_window() {
    say "文件 - 退出"
    open_file_menu
    xdotool key Up
    sleep 0.5
    xdotool key Return
    for _ in $(seq 40); do
        kill -0 "$app" 2>/dev/null || break
        sleep 0.5
    done
    kill -0 "$app" 2>/dev/null && fail "the program did not end on 退出"
    wait "$app" || fail "the program ended with status $?"
    # The browser's helper processes go with it.
    for _ in $(seq 20); do
        pgrep -s "$app" >/dev/null || break
        sleep 0.5
    done
    pgrep -s "$app" -a && fail "processes of the program are left over"
    return 0
}

mkdir "$work/window/home"
display_key "$work/window/home"
sandbox_off=
start_window "$work/window/home"

# The front page: the service's address, sent on to its login page.
for _ in $(seq 120); do
    grep -qx 'GET /cgi-bin/loginpage' "$work/mailstub.log" && break
    sleep 0.5
done
cat "$work/mailstub.log"
grep -qx 'GET /' "$work/mailstub.log" || fail "the window did not ask for the front page"
grep -qx 'GET /cgi-bin/loginpage' "$work/mailstub.log" || fail "the window did not show the login page"
[[ -d $work/window/home/Documents/QQ好友 ]] || fail "no friend-list folder in the documents folder"

say "帮助 - 帮助内容"
open_file_menu
xdotool key Right
sleep 0.5
xdotool key Return
for _ in $(seq 20); do
    [[ -s $work/window/opened ]] && break
    sleep 0.5
done
cat "$work/window/opened" 2>/dev/null || true
[[ $(cat "$work/window/opened" 2>/dev/null) == file:///usr/share/qqfriends/readme.txt ]] ||
    fail "帮助内容 did not open /usr/share/qqfriends/readme.txt"
quit_window

if [[ $(id -u) == 0 ]]; then
    # A user who can't write to /usr/bin. Chromium's sandbox needs kernel
    # features that containers often withhold, and this run is about folders:
    # it is off here.
    say "qqfriends as nobody"
    mkdir "$work/window/nobody"
    display_key "$work/window/nobody"
    chown -R nobody:nogroup "$work/window/nobody"
    sandbox_off=1
    start_window "$work/window/nobody" setpriv --reuid=nobody --regid=nogroup --clear-groups
    for _ in $(seq 20); do
        [[ -d $work/window/nobody/Documents/QQ好友 ]] && break
        sleep 0.5
    done
    [[ $(stat -c %U "$work/window/nobody/Documents/QQ好友" 2>/dev/null) == nobody ]] ||
        fail "no friend-list folder of nobody's in the documents folder"
    quit_window
fi
[[ -e /usr/bin/QQ好友 && $friends_beside_program_before == no ]] &&
    fail "the window made /usr/bin/QQ好友"

# --- Purge ------------------------------------------------------------------
say "apt-get purge qqfriends"
apt_get purge qqfriends
installed=0
dpkg -L qqfriends >/dev/null 2>&1 && fail "dpkg still knows qqfriends"
while read -r path; do
    [[ -e $path || -L $path ]] && echo "$path"
done <"$work/paths" >"$work/existing-after"
diff -u "$work/existing-before" "$work/existing-after" || fail "the purge left files behind"
while read -r path; do
    if [[ -e $path ]] && ! grep -qxF "$path" "$work/existing-before"; then
        fail "the purge left $path"
    fi
done <"$work/listed"
[[ $(test -e /usr/bin/QQ好友 && echo yes || echo no) == "$friends_beside_program_before" ]] ||
    fail "/usr/bin/QQ好友 was made"
# Whatever apt-get brought in for the package goes with it.
package_states >"$work/packages-after"
pulled_in=$(join -v2 <(cut -d' ' -f1 "$work/packages-before") <(cut -d' ' -f1 "$work/packages-after"))
if [[ -n $pulled_in ]]; then
    say "apt-get purge $pulled_in (brought in by the package)"
    # shellcheck disable=SC2086
    apt_get purge $pulled_in
    package_states >"$work/packages-after"
fi
diff -u "$work/packages-before" "$work/packages-after" || fail "installed packages changed"
say "the package was built, linted, installed, used and purged"
