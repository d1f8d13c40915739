#!/usr/bin/env bash
# Installs what building, running and testing Flickboard needs (Debian packages), when it is missing.
# As root (or with sudo) it runs apt-get; otherwise it prints the command to run. Arguments name further
# packages to install the same way (CI's clang). It also installs the npm packages of the network tests'
# game server (tests/engine/net) from their lock file, when npm is there.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ pkg-config git
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libepoxy-dev libgles-dev libegl-dev
  libbox2d-dev libbullet-dev libsqlite3-dev libtweeny-dev nlohmann-json3-dev libcli11-dev libspdlog-dev
  libboost-dev libmsgpack-cxx-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core xvfb xauth redis-server
  "$@"
)

fixture="$(cd "$(dirname "$0")/.." && pwd)/tests/engine/net"
npm_fixture() {
  command -v npm >/dev/null 2>&1 || return 0
  local stamp="$fixture/node_modules/.package-lock.json"
  if [ -f "$stamp" ] && [ "$stamp" -nt "$fixture/package-lock.json" ]; then return 0; fi
  echo "setup: npm ci in tests/engine/net" >&2
  (cd "$fixture" && npm ci --no-audit --no-fund --loglevel=error >&2) ||
    echo "setup: npm ci failed in tests/engine/net: the network tests will fail until it runs" >&2
}

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  npm_fixture
  exit 0
fi

echo "setup: installing ${missing[*]}" >&2
if [ "$(id -u)" -eq 0 ]; then
  SUDO=""
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  SUDO="sudo"
else
  echo "setup: these Debian packages are missing; install them with:" >&2
  echo "  sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq >&2
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
npm_fixture
