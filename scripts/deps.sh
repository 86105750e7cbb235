#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is missing.
set -euo pipefail
pkgs=(g++ clang cmake make pkg-config qt6-base-dev qt6-base-dev-tools libqt6svg6-dev libgl-dev
      libspng-dev zlib1g-dev libgtest-dev libbenchmark-dev fonts-ipafont-mincho xvfb xauth python3
      libgdal-dev gdal-bin netcdf-bin qt6-translations-l10n fonts-ipafont-gothic)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
