#!/usr/bin/env bash
# Installs the server's packages exactly as its lock file names them (npm ci), unless they already are.
set -euo pipefail
cd "$(dirname "$0")/../server"
if [ ! -f node_modules/.package-lock.json ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  npm ci --no-fund --no-audit --loglevel=error
fi
