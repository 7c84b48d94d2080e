#!/usr/bin/env bash
# Installs the Debian packages Memora needs that are not installed yet.
# Usage: scripts/deps.sh [build|test]
set -euo pipefail
want=(g++ cmake ninja-build pkg-config libbz2-dev libpugixml-dev libwxgtk3.2-dev
      fonts-wqy-microhei fonts-dejavu-core)
if [ "${1:-build}" = test ]; then
  want+=(googletest libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth imagemagick
         clang libclang-rt-14-dev ccache edict kanjidic desktop-file-utils xdg-utils shared-mime-info
         libcairo2-dev poppler-utils lld openbox x11-utils libx11-dev tzdata xdotool)
fi
missing=()
for p in "${want[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -ne 0 ]; then
  echo "Missing Debian packages: ${missing[*]}" >&2
  echo "Run as root, or: sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get -o DPkg::Lock::Timeout=300 update -qq
apt-get -o DPkg::Lock::Timeout=300 install -y -qq --no-install-recommends "${missing[@]}"
