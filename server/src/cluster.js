// Several server processes over one private Redis on loopback: `node src/cluster.js --processes N [--port P]
// [--host ADDRESS] [--redis-port R] [--redis-dir DIR]` (scripts/server.sh --processes N starts it). The
// processes listen on P, P+1, ... and each tells clients its own address for the rooms it holds. The same
// pieces start the clusters of the scale-out tests and of the load benchmark.
import { spawn } from "node:child_process";
import { mkdirSync } from "node:fs";
import net from "node:net";
import path from "node:path";
import readline from "node:readline";
import { fileURLToPath, pathToFileURL } from "node:url";
import { parseArgs } from "node:util";

const here = path.dirname(fileURLToPath(import.meta.url));
const START_TIMEOUT_MS = 10000;

/// A loopback port nobody listens on right now.
export function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.once("error", reject);
    probe.listen(0, "127.0.0.1", () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

function answersPing(port) {
  return new Promise((resolve) => {
    const socket = net.connect(port, "127.0.0.1");
    socket.setTimeout(500, () => socket.destroy());
    socket.once("connect", () => socket.write("PING\r\n"));
    socket.once("data", (data) => {
      socket.destroy();
      resolve(data.toString().startsWith("+PONG"));
    });
    socket.once("error", () => resolve(false));
    socket.once("close", () => resolve(false));
  });
}

/// A private redis-server on 127.0.0.1:`port`, its files in `dir`, nothing saved to disk; resolves once
/// it answers. `restart()` stops it and starts it again on the same port.
export async function startRedis({ port, dir, log = () => {} }) {
  mkdirSync(dir, { recursive: true });
  const redis = { port, url: `redis://127.0.0.1:${port}` };
  const launch = async () => {
    const args = ["--port", String(port), "--bind", "127.0.0.1", "--dir", dir, "--save", "", "--appendonly", "no"];
    const child = spawn("redis-server", args, { stdio: ["ignore", "ignore", "pipe"] });
    readline.createInterface({ input: child.stderr }).on("line", (line) => log(`redis: ${line}`));
    const gone = new Promise((resolve) => child.once("exit", resolve));
    child.once("error", (err) => log(`redis: cannot run: ${err.message}`));
    const end = Date.now() + START_TIMEOUT_MS;
    while (!(await answersPing(port))) {
      if (child.exitCode !== null || Date.now() > end) throw new Error(`redis-server did not start on port ${port}`);
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    redis.child = child;
    redis.gone = gone;
  };
  redis.stop = async () => {
    redis.child?.kill("SIGTERM");
    await redis.gone;
  };
  redis.restart = async () => {
    await redis.stop();
    await launch();
  };
  await launch();
  return redis;
}

/// One server process (src/index.js) on `host`:`port` over `redisUrl`; resolves once it listens.
/// `lines` gathers everything it writes; `kill(signal)` ends it as a crash or an operator would.
export function startProcess({ port, host = "127.0.0.1", redisUrl, binary, env = {}, log = () => {} }) {
  const args = [path.join(here, "index.js"), "--port", String(port), "--host", host, "--redis", redisUrl];
  if (binary) args.push("--referee", binary);
  const child = spawn(process.execPath, args, { stdio: ["ignore", "pipe", "pipe"], env: { ...process.env, ...env } });
  const proc = { port, host, url: `ws://${host}:${port}`, http: `http://${host}:${port}`, pid: child.pid, lines: [] };
  proc.gone = new Promise((resolve) => child.once("exit", (code, signal) => resolve(signal ?? code)));
  proc.kill = (signal = "SIGTERM") => {
    if (child.exitCode === null && child.signalCode === null) child.kill(signal);
    return proc.gone;
  };
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`server process on ${port} did not start`)), START_TIMEOUT_MS);
    const take = (line) => {
      proc.lines.push(line);
      log(`${port}: ${line}`);
      if (/^flickboard-server: listening on /.test(line)) {
        clearTimeout(timer);
        resolve(proc);
      }
    };
    readline.createInterface({ input: child.stdout }).on("line", take);
    readline.createInterface({ input: child.stderr }).on("line", take);
    proc.gone.then((how) => {
      clearTimeout(timer);
      reject(new Error(`server process on ${port} ended (${how}) before it listened:\n${proc.lines.join("\n")}`));
    });
  });
}

/// Redis and `processes` server processes on consecutive ports from `port`.
export async function startCluster({ processes, port, host = "127.0.0.1", redisPort, redisDir, binary, env, log }) {
  const redis = await startRedis({ port: redisPort, dir: redisDir, log });
  const procs = [];
  try {
    for (let i = 0; i < processes; i++)
      procs.push(await startProcess({ port: port + i, host, redisUrl: redis.url, binary, env, log }));
  } catch (err) {
    await Promise.all(procs.map((p) => p.kill()));
    await redis.stop();
    throw err;
  }
  return {
    redis,
    processes: procs,
    async stop() {
      await Promise.all(procs.map((p) => p.kill()));
      await redis.stop();
    },
  };
}

async function main() {
  const { values } = parseArgs({
    options: {
      processes: { type: "string" },
      port: { type: "string", default: process.env.PORT ?? "2567" },
      host: { type: "string", default: "127.0.0.1" },
      "redis-port": { type: "string", default: "6390" },
      "redis-dir": { type: "string", default: path.resolve(here, "../.redis") },
    },
  });
  const numbers = ["processes", "port", "redis-port"].map((name) => [name, Number(values[name])]);
  for (const [name, n] of numbers)
    if (!Number.isInteger(n) || n < 1 || (name !== "processes" && n > 65535))
      throw new Error(`--${name} must be a whole number${name === "processes" ? " of 1 or more" : " (a port)"}`);
  const [processes, port, redisPort] = numbers.map(([, n]) => n);
  const cluster = await startCluster({
    processes,
    port,
    host: values.host,
    redisPort,
    redisDir: values["redis-dir"],
    log: (line) => console.log(line),
  });
  const ports = `${values.host}:${port}-${port + processes - 1}`;
  console.log(`flickboard-server: ${processes} processes on ${ports} over ${cluster.redis.url}`);
  for (const p of cluster.processes)
    p.gone.then((how) => console.log(`flickboard-server: process on ${p.port} ended (${how})`));
  const stop = async () => {
    await cluster.stop();
    process.exit(0);
  };
  process.once("SIGINT", stop);
  process.once("SIGTERM", stop);
}

if (import.meta.url === pathToFileURL(process.argv[1] ?? "").href) {
  main().catch((err) => {
    console.error(`flickboard-server: ${err.message}`);
    process.exit(1);
  });
}
