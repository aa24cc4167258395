#!/usr/bin/env bash
# The single list of Debian packages that Scopeline builds, runs and tests with.
# Installs only what is missing; quick when everything is present.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libbullet-dev           # physics
  librecast-dev           # navigation (Recast, Detour, DetourCrowd)
  libsdl2-dev             # window, input, events
  libsdl2-mixer-dev       # sound
  libepoxy-dev            # OpenGL loader
  libimgui-dev            # screen UI
  libstb-dev              # image writing and reading
  fonts-dejavu-core       # UI font
  libsqlite3-dev sqlite3  # saved settings store
  libcurl4-openssl-dev    # remote configuration
  nlohmann-json3-dev      # content and configuration files
  libfmt-dev libspdlog-dev
  libcli11-dev            # command line
  libgtest-dev libgmock-dev libbenchmark-dev
  clang                   # libFuzzer targets (make fuzz)
  xvfb xauth              # window tests without a display
  python3 python3-matplotlib  # benchmark chart
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
