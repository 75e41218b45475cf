#!/usr/bin/env bash
# The Windows installer under wine, in a prefix of its own:
#   installer_test.sh <installer.exe> <identifier> <product name> <command> <version>
# A silent install (/S) puts the program, the WebView2 loader, the icon, the
# uninstaller, the Start-menu shortcut and the "Apps" entry in place; a silent uninstall removes every one of them and
# leaves the user's browser profile.
set -uo pipefail
installer=$1 identifier=$2 product=$3 command=$4 version=$5

prefix=$(mktemp -d /tmp/shellkit-installer-test.XXXXXX)
export WINEPREFIX="$prefix" WINEDEBUG=-all
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
cleanup() {
  wineserver -k 2>/dev/null || true
  rm -rf "$prefix"
}
trap cleanup EXIT
wineboot --init >/dev/null 2>&1
wineserver --wait

passed=0
failed=0
check() {  # check <description> <command...>
  local description=$1
  shift
  if "$@"; then
    passed=$((passed + 1))
    echo "ok - $description"
  else
    failed=$((failed + 1))
    echo "not ok - $description"
  fi
}

folder_of() {  # the Unix path of a Windows folder variable of the prefix
  winepath -u "$(wine cmd /c echo "%$1%" 2>/dev/null | tr -d '\r')" 2>/dev/null
}
local_app_data=$(folder_of LOCALAPPDATA)
app_data=$(folder_of APPDATA)
install_dir="$local_app_data/Programs/$command"
shortcut="$app_data/Microsoft/Windows/Start Menu/Programs/$product.lnk"
uninstall_key="HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$identifier"
profile="$local_app_data/main/orvane-session-3dshape"

wine "$installer" /S
wineserver --wait

for file in "$command.exe" WebView2Loader.dll "$command.ico" uninstall.exe; do
  check "installed $file" test -s "$install_dir/$file"
done
check "the Start-menu shortcut exists" test -s "$shortcut"
# The shortcut's AppUserModelID is not checked here: wine 8's shell link
# accepts the property (SetValue and Commit succeed) but does not write it
# into the .lnk file. docs/windows.md, first-run check 7, checks it on Windows.
check "the shortcut starts the installed program" \
  bash -c "iconv -f UTF-16LE -t UTF-8 '$shortcut' 2>/dev/null | grep -q '$command.exe' || grep -aq '$command.exe' '$shortcut'"
check "the Apps entry names the version $version" \
  bash -c "wine reg query '$uninstall_key' /v DisplayVersion 2>/dev/null | grep -q '$version'"
check "the Apps entry has a quiet uninstall command" \
  bash -c "wine reg query '$uninstall_key' /v QuietUninstallString 2>/dev/null | grep -q 'uninstall.exe'"

# The user's profile, as the program leaves it.
mkdir -p "$profile"
echo "signed in" >"$profile/Cookies"

wine "$install_dir/uninstall.exe" /S
# The uninstaller runs on from a copy of itself in the temporary folder.
wineserver --wait

check "the installation folder is gone" test ! -e "$install_dir"
check "the Start-menu shortcut is gone" test ! -e "$shortcut"
check "the Apps entry is gone" bash -c "! wine reg query '$uninstall_key' >/dev/null 2>&1"
check "the browser profile stays" grep -q "signed in" "$profile/Cookies"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
