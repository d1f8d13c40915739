#!/usr/bin/env bash
# Starts the online carrom server (server/) on 127.0.0.1:2567; --port N and --host ADDRESS choose another.
# Installs the server's packages from its lock file (npm ci) when they are missing or older than the lock,
# and builds the game first when its binary, the referee of every match, is missing. $FLICKBOARD_BIN
# names another game binary.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
  echo "server.sh: Node.js 20 or newer with npm is needed (Debian: apt-get install nodejs npm)" >&2
  exit 1
fi
bash "$root/scripts/server-packages.sh"
bin="${FLICKBOARD_BIN:-$root/build/src/flickboard}"
if [ ! -x "$bin" ]; then bash "$root/scripts/build.sh"; fi
export FLICKBOARD_BIN="$bin"
cd "$root/server"
exec node src/index.js "$@"
