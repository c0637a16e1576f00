#!/usr/bin/env bash
# Makes the Windows package of the window program from a mingw-qt build: the
# program's folder (the program, the command-line tool, the Qt DLLs and plugins
# they need, the mingw-w64 runtime, readme.txt, the icon) as a zip, and a
# per-user NSIS installer (Start-menu entry, uninstaller listed in Windows'
# 添加/删除程序; the QQ好友 folder the user's friends went to stays on
# uninstall).
#
#   scripts/package-win32.sh BUILD-FOLDER OUT-FOLDER
#
# BUILD-FOLDER: a build of the preset mingw-qt (cmake --preset mingw-qt). Writes
# OUT-FOLDER/qqfriends-VERSION-windows-x64.zip and
# OUT-FOLDER/qqfriends-VERSION-windows-x64-setup.exe; prints their paths.
set -euo pipefail

source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=$(realpath "${1:?usage: package-win32.sh BUILD-FOLDER OUT-FOLDER}")
out_dir=$(realpath -m "${2:?usage: package-win32.sh BUILD-FOLDER OUT-FOLDER}")
triplet=x86_64-w64-mingw32

version=$(sed -n 's/^set(QQFRIENDS_VERSION \(.*\))$/\1/p' "$source_dir/cmake/identity.cmake")
title=$(sed -n 's/^set(QQFRIENDS_TITLE "\(.*\)")$/\1/p' "$source_dir/cmake/identity.cmake")
qt_prefix=$(sed -n 's/^QQFRIENDS_WIN32_PREFIX:[A-Z]*=\([^;]*\).*/\1/p' "$build_dir/CMakeCache.txt")
[[ -d $qt_prefix/bin ]] || {
    echo "no Qt for Windows found from $build_dir/CMakeCache.txt" >&2
    exit 1
}
gcc_dlls=$(dirname "$("$triplet-g++-posix" -print-libgcc-file-name)")
dll_folders=("$qt_prefix/bin" "$gcc_dlls" "/usr/$triplet/lib")

name=qqfriends-$version-windows-x64
stage=$out_dir/$name
rm -rf "$stage" "$out_dir/$name.zip" "$out_dir/$name-setup.exe"
mkdir -p "$stage"

# --- the program's folder ---------------------------------------------------
cp "$build_dir/bin/qqfriends.exe" "$build_dir/bin/qqfriends-extract.exe" "$stage/"
# The build keeps its debugging information; the package does not.
"$triplet-strip" "$stage"/*.exe
cp "$build_dir/bin/readme.txt" "$stage/readme.txt"
cp "$source_dir/app/resources/icon.ico" "$stage/qqfriends.ico"
# The plugins Qt loads from the program's folder: the window system, the
# Windows style, and none else (PNG and the codecs are in Qt's DLLs).
mkdir -p "$stage/platforms" "$stage/styles"
cp "$qt_prefix/plugins/platforms/qwindows.dll" "$stage/platforms/"
cp "$qt_prefix/plugins/styles/qwindowsvistastyle.dll" "$stage/styles/"

# Every DLL the files need that is not a part of Windows: followed through
# their import tables.
dll_path() {
    local dll=$1 folder
    for folder in "${dll_folders[@]}"; do
        [[ -f $folder/$dll ]] && {
            echo "$folder/$dll"
            return 0
        }
    done
    return 1
}
pending=("$stage"/*.exe "$stage"/platforms/*.dll "$stage"/styles/*.dll)
while ((${#pending[@]})); do
    file=${pending[0]}
    pending=("${pending[@]:1}")
    while read -r dll; do
        [[ -f $stage/$dll ]] && continue
        if found=$(dll_path "$dll"); then
            cp "$found" "$stage/$dll"
            pending+=("$stage/$dll")
        fi
    done < <("$triplet-objdump" -p "$file" | sed -n 's/^\s*DLL Name: //p')
done
# Qt's DLLs keep their symbols in the build; not here.
find "$stage" -name '*.dll' -exec "$triplet-strip" --strip-unneeded {} +
echo "program folder: $(find "$stage" -type f | wc -l) files, $(du -sh "$stage" | cut -f1)"

# --- the zip --------------------------------------------------------------
(cd "$out_dir" && zip -q -r -X "$name.zip" "$name")

# --- the installer --------------------------------------------------------
# Per user, no administrator: under the user's own programs folder, the
# uninstaller registered in HKCU.
files=$(cd "$stage" && find . -type f | sed 's|^\./||' | sort)
install_lines=""
uninstall_lines=""
folders=()
last_folder=
while read -r file; do
    folder=$(dirname "$file")
    win=${file//\//\\}
    if [[ $folder != "$last_folder" ]]; then
        last_folder=$folder
        if [[ $folder == . ]]; then
            install_lines+="  SetOutPath \"\$INSTDIR\""$'\n'
        else
            install_lines+="  SetOutPath \"\$INSTDIR\\${folder//\//\\}\""$'\n'
            folders+=("$folder")
        fi
    fi
    install_lines+="  File \"$stage/$file\""$'\n'
    uninstall_lines+="  Delete \"\$INSTDIR\\$win\""$'\n'
done <<<"$files"
for folder in "${folders[@]}"; do
    uninstall_lines+="  RMDir \"\$INSTDIR\\${folder//\//\\}\""$'\n'
done

uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall\qqfriends'
cat >"$out_dir/$name.nsi" <<EOF
Unicode true
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma
Name "$title $version"
OutFile "$out_dir/$name-setup.exe"
Icon "$stage/qqfriends.ico"
UninstallIcon "$stage/qqfriends.ico"
InstallDir "\$LOCALAPPDATA\\Programs\\qqfriends"
InstallDirRegKey HKCU "$uninstall_key" "InstallLocation"
LoadLanguageFile "\${NSISDIR}\\Contrib\\Language files\\SimpChinese.nlf"
VIProductVersion "$version.0"
VIAddVersionKey /LANG=2052 "ProductName" "$title"
VIAddVersionKey /LANG=2052 "FileDescription" "$title 安装程序"
VIAddVersionKey /LANG=2052 "FileVersion" "$version.0"
VIAddVersionKey /LANG=2052 "ProductVersion" "$version.0"
VIAddVersionKey /LANG=2052 "LegalCopyright" "weihang.example"
Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section
  SetShellVarContext current
$install_lines
  SetOutPath "\$INSTDIR"
  WriteUninstaller "\$INSTDIR\\uninstall.exe"
  CreateShortcut "\$SMPROGRAMS\\$title.lnk" "\$INSTDIR\\qqfriends.exe" "" "\$INSTDIR\\qqfriends.ico"
  WriteRegStr HKCU "$uninstall_key" "DisplayName" "$title"
  WriteRegStr HKCU "$uninstall_key" "DisplayVersion" "$version"
  WriteRegStr HKCU "$uninstall_key" "DisplayIcon" "\$INSTDIR\\qqfriends.ico"
  WriteRegStr HKCU "$uninstall_key" "Publisher" "weihang.example"
  WriteRegStr HKCU "$uninstall_key" "InstallLocation" "\$INSTDIR"
  WriteRegStr HKCU "$uninstall_key" "UninstallString" '"\$INSTDIR\\uninstall.exe"'
  WriteRegStr HKCU "$uninstall_key" "QuietUninstallString" '"\$INSTDIR\\uninstall.exe" /S'
  WriteRegDWORD HKCU "$uninstall_key" "NoModify" 1
  WriteRegDWORD HKCU "$uninstall_key" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext current
$uninstall_lines
  Delete "\$INSTDIR\\uninstall.exe"
  Delete "\$SMPROGRAMS\\$title.lnk"
  DeleteRegKey HKCU "$uninstall_key"
  ; The friends' files (QQ好友) stay, and with them the folder.
  RMDir "\$INSTDIR"
SectionEnd
EOF
makensis -V2 "$out_dir/$name.nsi"
echo "$out_dir/$name.zip"
echo "$out_dir/$name-setup.exe"
