#!/usr/bin/env bash
# Starts the online carrom server (server/) on 127.0.0.1:2567; --port N and --host ADDRESS choose another.
# --processes N starts a private Redis on 127.0.0.1:6390 (--redis-port R; its files in server/.redis) and
# N server processes on consecutive ports from --port, sharing it for presence, matchmaking and the
# records of their matches; a client may reach any of them.
# Installs the server's packages from its lock file (npm ci) when they are missing or older than the lock
# (and redis-server for --processes), and builds the game first when its binary, the referee of every
# match, is missing. $FLICKBOARD_BIN names another game binary.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
  echo "server.sh: Node.js 20 or newer with npm is needed (Debian: apt-get install nodejs npm)" >&2
  exit 1
fi
entry=src/index.js
for arg in "$@"; do
  case "$arg" in --processes | --processes=*) entry=src/cluster.js ;; esac
done
if [ "$entry" = src/cluster.js ]; then
  bash "$root/scripts/server-packages.sh" redis
else
  bash "$root/scripts/server-packages.sh"
fi
bin="${FLICKBOARD_BIN:-$root/build/src/flickboard}"
if [ ! -x "$bin" ]; then bash "$root/scripts/build.sh"; fi
export FLICKBOARD_BIN="$bin"
cd "$root/server"
exec node "$entry" "$@"
