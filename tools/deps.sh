#!/usr/bin/env bash
# Installs the Debian packages the build and tests need, only those missing.
set -euo pipefail
PKGS=(cmake ninja-build g++ ccache mold pkg-config
      qt6-base-dev qt6-svg-dev libgl-dev
      libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
      zlib1g-dev libjpeg62-turbo-dev libuemf-dev libsymspg-dev
      fonts-liberation2 xtb python3-numpy openbabel python3-rdkit
      aspell aspell-en
      xvfb xauth)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""; [ "$(id -u)" = 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
