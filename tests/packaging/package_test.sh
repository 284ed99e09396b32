#!/usr/bin/env bash
# Builds the Debian package from a build tree, unpacks it into a scratch root and checks it:
# lintian finds no error or warning that the package does not override with its reason; its
# dependencies and contents, the menu entries, the manual pages, and both launchers run as an
# ordinary user with a fresh home. The launchers must fill the user's folder, start the program
# there, and never replace a file the user has changed; the programs load Qt's Russian
# translations from a package the package depends on.
# Usage: package_test.sh <build dir> <source dir>. Exit 77 (skipped) only when an ordinary
# user cannot be had.
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)

fail() { echo "FAIL: $*" >&2; exit 1; }
note() { echo "-- $*"; }

for tool in cpack dpkg-deb desktop-file-validate iconv cmp lintian man readelf; do
  command -v "$tool" >/dev/null || fail "$tool is missing (./setup/install-deps.sh installs it)"
done

work=$(mktemp -d /tmp/vz-package.XXXXXX)
started=()
cleanup() {
  for pid in "${started[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
chmod 755 "$work"

# --- An ordinary user to run the programs as. ---------------------------------------------
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  user=nobody
  id "$user" >/dev/null 2>&1 || { echo "SKIP: no user '$user' to drop privileges to"; exit 77; }
  uid=$(id -u "$user"); gid=$(id -g "$user")
  if command -v setpriv >/dev/null; then
    as_user=(setpriv --reuid="$uid" --regid="$gid" --clear-groups)
  elif command -v runuser >/dev/null; then
    as_user=(runuser -u "$user" --)
  else
    echo "SKIP: neither setpriv nor runuser can drop root privileges"; exit 77
  fi
  [ "$("${as_user[@]}" id -u 2>/dev/null)" = "$uid" ] \
    || { echo "SKIP: dropping privileges to '$user' does not work here"; exit 77; }
else
  uid=$(id -u)
fi

# --- The package. ---------------------------------------------------------------------------
note "cpack -G DEB"
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" \
   >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack"; }
debs=("$work"/out/vantel_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one vantel_*.deb, found: ${debs[*]}"
deb=${debs[0]}

info=$(dpkg-deb -f "$deb" Package Depends Section)
echo "$info"
grep -qx 'Package: vantel' <<<"$info" || fail "package name"
depends=$(dpkg-deb -f "$deb" Depends)
depend_names=$(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ .*//')
# Libraries come from the binaries (dpkg-shlibdeps), run-time plugins and the font by name.
for dep in libqt6widgets6 libqt6gui6 libqt6core6 libc6 libstdc++6 qt6-qpa-plugins qt6-translations-l10n \
           fonts-dejavu-core; do
  grep -qxF "$dep" <<<"$depend_names" || fail "Depends lacks $dep: $depends"
done

root=$work/root
dpkg-deb -x "$deb" "$root"
chmod 755 "$root"
tree=$root/usr/lib/vantel

# --- lintian. -------------------------------------------------------------------------------
# Every override says why, in a comment line right above it.
overrides=$root/usr/share/lintian/overrides/vantel
[ -f "$overrides" ] || fail "the package has no lintian overrides"
unexplained=$(awk '/^[[:space:]]*$/ { reason = 0; next }
                   /^#/ { reason = 1; next }
                   !reason { print }' "$overrides")
[ -z "$unexplained" ] || fail "lintian overrides without a reason above them: $unexplained"
if ! lintian --fail-on error,warning --tag-display-limit 0 "$deb" \
     >"$work/lintian.log" 2>&1; then
  cat "$work/lintian.log"; fail "lintian"
fi
cat "$work/lintian.log"

# Debian's strip: no .comment section left in the programs.
for binary in Vantel/Vantel Vantel/modem-sim ZELview/ZELview ZELview/zel-sim; do
  if readelf -S -W "$tree/$binary" | grep -q ' \.comment '; then fail "$binary keeps its .comment section"; fi
done

# The changelog's newest entry is this version; the copyright file is machine-readable.
version=$(dpkg-deb -f "$deb" Version)
newest=$(gzip -dc "$root/usr/share/doc/vantel/changelog.gz" | head -n 1)
[[ $newest == "vantel ($version) "* ]] || fail "the changelog's newest entry is not $version: $newest"
head -n 1 "$root/usr/share/doc/vantel/copyright" \
  | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
  || fail "the copyright file is not in the machine-readable format"

# --- Contents. ------------------------------------------------------------------------------
for path in usr/bin/vantel usr/bin/zelview usr/bin/modem-sim usr/bin/zel-sim \
            usr/lib/vantel/Vantel/Vantel usr/lib/vantel/Vantel/modem-sim \
            usr/lib/vantel/ZELview/ZELview usr/lib/vantel/ZELview/zel-sim \
            usr/share/man/man1/modem-sim.1.gz usr/share/man/man1/zel-sim.1.gz \
            usr/share/applications/vantel.desktop usr/share/applications/zelview.desktop; do
  [ -e "$root/$path" ] || fail "the package lacks /$path"
done
for dir in Logs/WorkChar ReseiveFile Menu/Contane Config/ATComm Config/ATScript; do
  [ -d "$tree/Vantel/$dir" ] || fail "the package lacks the directory Vantel/$dir"
done

# Data files are installed in Windows-1251.
for file in Config/ATScript/ScriptMode.amd Config/ATScript/COMconf.atc GSMcommands.atl; do
  iconv -f CP1251 -t UTF-8 "$tree/Vantel/$file" | cmp -s - "$source/data/vantel/$file" \
    || fail "Vantel/$file is not the Windows-1251 form of data/vantel/$file"
done

# --- Menu entries. --------------------------------------------------------------------------
for program in vantel zelview; do
  entry=$root/usr/share/applications/$program.desktop
  desktop-file-validate "$entry" || fail "$program.desktop does not validate"
  exec_line=$(sed -n 's/^Exec=//p' "$entry")
  icon=$(sed -n 's/^Icon=//p' "$entry")
  [ -x "$root/usr/bin/${exec_line%% *}" ] || fail "$program.desktop starts '$exec_line', not in /usr/bin"
  for size in 16 32 48 64 128 256; do
    png=$root/usr/share/icons/hicolor/${size}x$size/apps/$icon.png
    [ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] \
      || fail "no PNG icon $icon at ${size}x$size"
  done
done

# --- Manual pages: each program's renders by its name; the simulators' name every option. ----
for program in vantel zelview modem-sim zel-sim; do
  page=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -M "$root/usr/share/man" "$program" 2>"$work/man.err") \
    || { cat "$work/man.err"; fail "man $program"; }
  [ ! -s "$work/man.err" ] || { cat "$work/man.err"; fail "man $program warns"; }
  grep -q "^NAME" <<<"$page" && grep -q "^ *$program - " <<<"$page" || fail "man $program has no NAME line"
done
# What the programs' pages must tell: the user's folder, the group, network ports, the simulators.
page_tells() {
  local program=$1 needed page
  shift
  page=$(LC_ALL=C.UTF-8 MANWIDTH=1000 man -M "$root/usr/share/man" "$program")
  for needed in "$@"; do
    grep -qF -- "$needed" <<<"$page" || fail "man $program does not mention $needed"
  done
}
page_tells vantel XDG_DATA_HOME .local/share/Vantel dialout rfc2217:// 'modem-sim --link'
page_tells zelview XDG_DATA_HOME .local/share/ZELview dialout rfc2217:// 'zel-sim --link'

export ASAN_OPTIONS=detect_leaks=0
for sim in modem-sim zel-sim; do
  options=$("$root/usr/bin/$sim" --help | grep -o -- '--[a-z][a-z-]*' | sort -u)
  [ -n "$options" ] || fail "$sim --help names no options"
  page=$(gzip -dc "$root/usr/share/man/man1/$sim.1.gz" | sed 's/\\-/-/g')
  for option in $options; do
    grep -q -- "^\.B[IR]* $option\( \|$\)" <<<"$page" || fail "$sim.1 does not describe $option"
  done
done

# --- The launchers, as an ordinary user with a fresh home. ----------------------------------
home=$work/home
mkdir "$home"
chown "$uid" "$home"
run_env=(env -i "HOME=$home" "PATH=/usr/bin:/bin" "LANG=C.UTF-8" "QT_QPA_PLATFORM=offscreen"
         "ASAN_OPTIONS=detect_leaks=0" "QT_LOGGING_RULES=*.debug=false")

# Starts a launcher in the background; the program keeps the launcher's process id.
start() {
  local launcher=$1 log=$2
  "${as_user[@]}" "${run_env[@]}" "$root/usr/bin/$launcher" >"$log" 2>&1 &
  started+=("$!")
  pid=$!
}

# Polls (up to 60 s: sanitizer builds start slowly) until the command succeeds.
wait_for() {
  local what=$1; shift
  for _ in $(seq 600); do
    if "$@"; then return 0; fi
    kill -0 "$pid" 2>/dev/null || { cat "$log"; fail "the program ended before $what"; }
    sleep 0.1
  done
  cat "$log"; fail "no $what within 60 s"
}

stop() {
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

# The user's folder holds a copy of every data file of the installed folder, and nothing
# of the executables.
check_filled() {
  local installed=$1 folder=$2 file
  while IFS= read -r file; do
    if [ -x "$installed/$file" ]; then
      [ ! -e "$folder/$file" ] || fail "the executable $file was copied into $folder"
    else
      cmp -s "$installed/$file" "$folder/$file" || fail "$folder/$file is not the installed copy"
      [ "$(stat -c %u "$folder/$file")" = "$uid" ] || fail "$folder/$file does not belong to the user"
    fi
  done < <(cd "$installed" && find . -type f)
}

newer_workchar_log() {
  [ -n "$(find "$folder/Logs/WorkChar" -name 'WorkCharLog_*.atl' -newer "$1" 2>/dev/null)" ]
}
runs_in() { [ "$(readlink "/proc/$pid/cwd" 2>/dev/null)" = "$1" ] && [ "$(readlink "/proc/$pid/exe")" = "$2" ]; }

# The running program has Qt's Russian catalogue loaded (Qt maps it) even in an English locale,
# and the catalogue comes from a package that the package depends on.
loads_russian_qt() {
  local catalogue owner
  catalogue=$(grep -o '/[^ ]*/qtbase_ru\.qm$' "/proc/$pid/maps" | head -n 1)
  [ -n "$catalogue" ] || fail "$1 did not load Qt's Russian translations (qtbase_ru.qm)"
  owner=$(dpkg -S "$catalogue" | cut -d: -f1)
  grep -qxF "$owner" <<<"$depend_names" || fail "$catalogue comes from $owner, which Depends does not name"
}

note "Vantel through its launcher"
folder=$home/.local/share/Vantel
log=$work/vantel1.log
touch "$work/before-first"
start vantel "$log"
wait_for "WorkChar log in $folder" newer_workchar_log "$work/before-first"
wait_for "Vantel running in $folder" runs_in "$folder" "$tree/Vantel/Vantel"
loads_russian_qt Vantel
stop
check_filled "$tree/Vantel" "$folder"
[ -d "$folder/ReseiveFile" ] || fail "no ReseiveFile in $folder"

# The user changes a list, a script, a command file and the list setting, and deletes a help page.
changed=(GSMcommands.atl GSMcheck.ats Config/ATScript/COMconf.atc Config/ATComm/ATList.nee)
for file in "${changed[@]}"; do
  printf 'AT+USER\r' >>"$folder/$file"
  cp "$folder/$file" "$work/$(basename "$file").user"
done
rm "$folder/Menu/Contane/Avtor.atm"

log=$work/vantel2.log
sleep 1.1 # the next WorkChar log gets a name of its own (it is named to the second)
touch "$work/before-second"
start vantel "$log"
wait_for "second WorkChar log" newer_workchar_log "$work/before-second"
stop
for file in "${changed[@]}"; do
  cmp -s "$folder/$file" "$work/$(basename "$file").user" || fail "the launcher replaced the user's $file"
done
cmp -s "$folder/Menu/Contane/Avtor.atm" "$tree/Vantel/Menu/Contane/Avtor.atm" \
  || fail "the deleted help page was not brought back"
[ "$(find "$folder/Logs/WorkChar" -name 'WorkCharLog_*.atl' | wc -l)" -eq 2 ] \
  || fail "expected two WorkChar logs in $folder"

note "ZELview through its launcher, with XDG_DATA_HOME set"
mkdir "$home/data"
chown "$uid" "$home/data"
run_env+=("XDG_DATA_HOME=$home/data")
folder=$home/data/ZELview
log=$work/zelview.log
start zelview "$log"
wait_for "ZELview running in $folder" runs_in "$folder" "$tree/ZELview/ZELview"
sleep 1
kill -0 "$pid" 2>/dev/null || { cat "$log"; fail "ZELview ended by itself"; }
loads_russian_qt ZELview
stop
check_filled "$tree/ZELview" "$folder"
for picture in GSMlevel_no.bmp GSMlevel_113dB.bmp GSMlevel_60dB.bmp GSMlevel_50dB.bmp; do
  [ -f "$folder/$picture" ] || fail "no $picture in $folder"
done

if grep -l 'ERROR: AddressSanitizer\|runtime error:' "$work"/*.log; then fail "sanitizer reports"; fi
note "package checked"
