#!/usr/bin/env bash
# Formats every C++ file of the tree with the committed .clang-format
# (Debian's clang-format, version 14).
#   scripts/format.sh           rewrite the files in place
#   scripts/format.sh --check   change nothing; fail and show where a file
#                               differs from the format (the test command runs this)
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "clang-format is missing: scripts/setup.sh installs it" >&2; exit 2; }
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
else
    mapfile -t files < <(find . -path ./build\* -prune -o \( -name '*.cpp' -o -name '*.h' \) -print | sort)
fi
if [[ ${1:-} == --check ]]; then
    # The same files, format and clang-format give the same answer: a check
    # that passed is not run again until one of them changed.
    stamp=build/format-checked
    fingerprint=$({ clang-format --version; cat .clang-format; printf '%s\n' "${files[@]}"
                    cat -- "${files[@]}"; } | sha256sum)
    if [[ -f $stamp && $(<"$stamp") == "$fingerprint" ]]; then
        echo "format: ${#files[@]} files as .clang-format says (unchanged since the last check)"
        exit 0
    fi
    clang-format --style=file --dry-run --Werror "${files[@]}"
    mkdir -p "$(dirname "$stamp")" && echo "$fingerprint" >"$stamp"
    echo "format: ${#files[@]} files as .clang-format says"
else
    clang-format --style=file -i "${files[@]}"
fi
