#!/usr/bin/env bash
# Fetches the Debian source packages the Windows build compiles itself and
# unpacks them into third_party/sources/ (not in git):
#   brotli  its decoder goes into the program (same source as the Linux
#           build's libbrotli);
#   icu     built as icu.dll for the test run under wine only, which has no
#           icu.dll of its own (the program uses Windows' icu.dll).
# Each package is pinned by version and by the SHA-256 of its .dsc, which in
# turn lists the checksums dpkg-source checks for every file it unpacks. apt
# reads a private configuration in a temporary folder, so the system's
# package sources stay as they are.
set -euo pipefail
cd "$(dirname "$0")/.."

DEBIAN_MIRROR="${DEBIAN_MIRROR:-http://deb.debian.org/debian}"
SUITE=bookworm
# package  version  sha256 of the .dsc  folder dpkg-source unpacks into
PINS=(
  "brotli 1.0.9-2 8c4c86748ec9770e08b60233d658593650444b04a452dc5b607ed5b5537b683e brotli-1.0.9"
  "icu 72.1-3+deb12u1 8fd50a21664422b2dd5df4e20175dce3396c89a3a85363db26dd4529bba62a92 icu-72.1"
)
destination="third_party/sources"

missing=()
for pin in "${PINS[@]}"; do
  read -r package version dsc_sha256 folder <<<"$pin"
  stamp="$destination/$folder/.orvane-dsc-sha256"
  if [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "$dsc_sha256" ]; then
    missing+=("$pin")
  fi
done
if [ "${#missing[@]}" -eq 0 ]; then
  exit 0
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/lists/partial" "$work/cache/archives/partial" "$work/download"
echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $DEBIAN_MIRROR $SUITE main" \
  >"$work/sources.list"
apt_options=(
  -o "Dir::Etc::sourcelist=$work/sources.list" -o "Dir::Etc::sourceparts=-"
  -o "Dir::State::Lists=$work/lists" -o "Dir::Cache=$work/cache"
  -o "Debug::NoLocking=1" -o "APT::Sandbox::User=$(id -un)"
)
apt-get "${apt_options[@]}" -qq update

mkdir -p "$destination"
for pin in "${missing[@]}"; do
  read -r package version dsc_sha256 folder <<<"$pin"
  (cd "$work/download" && apt-get "${apt_options[@]}" -qq source --download-only "$package=$version")
  dsc="$work/download/${package}_${version#*:}.dsc"
  echo "$dsc_sha256  $dsc" | sha256sum --check --quiet
  rm -rf "${destination:?}/$folder"
  # The .dsc's own checksums cover every file dpkg-source unpacks; its
  # signature is not checked (the pinned checksum stands in for it), so
  # dpkg-source's note about that is shown only when unpacking fails.
  if ! dpkg-source --require-strong-checksums -x "$dsc" "$destination/$folder" \
      >"$work/dpkg-source.log" 2>&1; then
    cat "$work/dpkg-source.log" >&2
    exit 1
  fi
  echo "$dsc_sha256" >"$destination/$folder/.orvane-dsc-sha256"
  echo "Unpacked $package $version into $destination/$folder"
done
