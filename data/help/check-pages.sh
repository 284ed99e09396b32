#!/bin/sh
# Checks the help pages: CR LF line ends only, at most 48 characters a line
# (the width of the terminal screen), 30 to 80 lines, and every character
# present in Windows-1251. Run from anywhere: sh data/help/check-pages.sh
set -u
dir=$(dirname "$0")
pages="Naznach.atm Avtor.atm COM.atm ATcomm.atm ATList.atm ATScript.atm
ATFileSend.atm ATProgram.atm ATLogs.atm"
fail=0
for page in $pages; do
    f="$dir/$page"
    if [ ! -f "$f" ]; then
        echo "$page: missing"; fail=1; continue
    fi
    if ! iconv -f UTF-8 -t CP1251 "$f" >/dev/null 2>&1; then
        echo "$page: does not convert to CP1251"; fail=1; continue
    fi
    if [ "$(tail -c 2 "$f" | od -An -tx1 | tr -d ' \n')" != "0d0a" ]; then
        echo "$page: last line does not end in CR LF"; fail=1
    fi
    # In Windows-1251 every character is one byte, so awk in the C locale
    # counts characters. Every line must end in CR; no other CR may occur.
    if ! iconv -f UTF-8 -t CP1251 "$f" | LC_ALL=C awk -v name="$page" '
        {
            n++
            line = $0
            if (substr(line, length(line)) != "\r") {
                printf "%s:%d: line does not end in CR LF\n", name, n; bad = 1
            } else {
                line = substr(line, 1, length(line) - 1)
            }
            if (index(line, "\r") > 0) {
                printf "%s:%d: stray CR\n", name, n; bad = 1
            }
            if (length(line) > 48) {
                printf "%s:%d: %d characters\n", name, n, length(line); bad = 1
            }
        }
        END {
            if (n < 30 || n > 80) { printf "%s: %d lines\n", name, n; bad = 1 }
            exit bad
        }'; then
        fail=1
    fi
done
if [ $fail -eq 0 ]; then echo "help pages: OK"; fi
exit $fail
