#!/usr/bin/env bash
# Fetches the WebView2 SDK, the NuGet package Microsoft.Web.WebView2 (the
# headers WebView2.h and WebView2EnvironmentOptions.h and the x64
# WebView2Loader.dll), with the dotnet client only, into the folder given as
# the first argument (default: build-windows/webview2-sdk), and checks the
# package's SHA-512 against the pinned value. Nothing else is downloaded: no
# WebView2 runtime, no other binary. Prints the folder that holds the
# package's files (build/native/include, build/native/x64, ...).
#
#   bash scripts/fetch-webview2-sdk.sh [folder]
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGE=Microsoft.Web.WebView2
VERSION=1.0.4314.35
# sha512sum of microsoft.web.webview2.1.0.4314.35.nupkg as the registry serves it.
SHA512=70e6a256a3f7066407327c46a59cc034cdb6b545e0c9cae2b322478c818dcc868cb26f225e3ecac7e71e620f916d8c09b734f4d3da9f7054e872f54b63e7a433

destination=$(realpath -m "${1:-build-windows/webview2-sdk}")
lower=$(echo "$PACKAGE" | tr '[:upper:]' '[:lower:]')
package_folder="$destination/packages/$lower/$VERSION"
nupkg="$package_folder/$lower.$VERSION.nupkg"

if [ ! -f "$package_folder/build/native/include/WebView2.h" ]; then
  if ! command -v dotnet >/dev/null 2>&1; then
    echo "fetch-webview2-sdk: the dotnet client is needed to fetch $PACKAGE" >&2
    exit 1
  fi
  mkdir -p "$destination"
  # A project that only references the package: restoring it brings the
  # package into the folder and builds nothing.
  cat >"$destination/webview2-sdk.csproj" <<PROJECT
<Project Sdk="Microsoft.NET.Sdk">
  <PropertyGroup>
    <TargetFramework>netstandard2.0</TargetFramework>
    <RestorePackagesPath>$destination/packages</RestorePackagesPath>
  </PropertyGroup>
  <ItemGroup>
    <PackageReference Include="$PACKAGE" Version="[$VERSION]" ExcludeAssets="all" />
  </ItemGroup>
</Project>
PROJECT
  DOTNET_CLI_TELEMETRY_OPTOUT=1 DOTNET_NOLOGO=1 DOTNET_SKIP_FIRST_TIME_EXPERIENCE=1 \
    dotnet restore "$destination/webview2-sdk.csproj" --verbosity quiet >&2
fi

actual=$(sha512sum "$nupkg" | cut -d' ' -f1)
if [ "$actual" != "$SHA512" ]; then
  echo "fetch-webview2-sdk: $nupkg has SHA-512 $actual, expected $SHA512" >&2
  exit 1
fi
echo "$package_folder"
