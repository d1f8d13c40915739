#!/usr/bin/env bash
# Installs the server's packages exactly as its lock file names them (npm ci), unless they already are.
# With "redis": also Debian's redis-server, which the server needs to run as several processes.
set -euo pipefail
cd "$(dirname "$0")/../server"
if [ ! -f node_modules/.package-lock.json ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  npm ci --no-fund --no-audit --loglevel=error
fi
if [ "${1:-}" = redis ] && ! command -v redis-server >/dev/null 2>&1; then
  sudo=""
  if [ "$(id -u)" != 0 ]; then sudo="sudo"; fi
  $sudo apt-get install -y redis-server
fi
