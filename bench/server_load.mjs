// The game server under load, on loopback only: headless bot clients (Colyseus's own JavaScript client)
// play many concurrent carrom matches, the game refereeing every shot, against 1, 2 and 4 server
// processes sharing a private Redis. Each figure is printed with its goal.
//   node bench/server_load.mjs [--matches M] [--shots S] [--processes 1,2,4] [--gap-ms G] [--referee BIN]
// M matches per run (bounded to 2000), S shots each (bounded to 200), a shot per match every G ms on
// average, as players take turns. Needs redis-server and the server's packages (scripts/server-packages.sh).
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { createRequire } from "node:module";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { parseArgs } from "node:util";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
const serverDir = path.join(root, "server");
const { Client } = createRequire(path.join(serverDir, "package.json"))("@colyseus/sdk");
const { freePort, startCluster } = await import(path.join(serverDir, "src/cluster.js"));
const { seeded, shotFor, sleep } = await import(path.join(serverDir, "test/helpers.js"));
const { Referee } = await import(path.join(serverDir, "src/referee.js"));

const { values } = parseArgs({
  options: {
    matches: { type: "string", default: "200" },
    shots: { type: "string", default: "12" },
    processes: { type: "string", default: "1,2,4" },
    "gap-ms": { type: "string", default: "1000" },
    referee: { type: "string", default: process.env.FLICKBOARD_BIN || path.join(root, "build/src/flickboard") },
  },
});
const MATCHES = Math.min(2000, Math.max(1, Number(values.matches) | 0));
const SHOTS = Math.min(200, Math.max(1, Number(values.shots) | 0));
const GAP_MS = Math.max(50, Number(values["gap-ms"]) | 0);
const PROCESS_COUNTS = values.processes.split(",").map(Number).filter((n) => n >= 1 && n <= 8);
const BINARY = path.resolve(values.referee);
/// No shot waits longer than this for its rest at both players before it counts as lost.
const SHOT_TIMEOUT_MS = 10000;
/// How many players ask the matchmaker at once while the matches fill.
const JOIN_WAVE = 40;

const quiet = () => {};
const pct = (list, p) => {
  if (!list.length) return NaN;
  const sorted = [...list].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];
};
const ms = (x) => `${x.toFixed(2)} ms`;
const verdict = (ok) => (ok ? "met" : "NOT met");

/// CPU seconds and resident kB of `pids` and all their children (the referees), from ps and /proc.
function usage(pids) {
  const rows = execFileSync("ps", ["-eo", "pid=,ppid=,rss="], { encoding: "utf8" })
    .trim()
    .split("\n")
    .map((l) => l.trim().split(/\s+/).map(Number));
  const cpu = (pid) => {
    try {
      // utime and stime, in clock ticks of 1/100 s, after the command name in parentheses.
      const fields = readFileSync(`/proc/${pid}/stat`, "utf8").split(") ")[1].split(" ");
      return (Number(fields[11]) + Number(fields[12])) / 100;
    } catch {
      return 0; // gone between ps and now
    }
  };
  const servers = new Set(pids);
  const sum = { serverCpu: 0, serverRss: 0, refereeCpu: 0, refereeRss: 0, referees: 0 };
  for (const [pid, ppid, rss] of rows) {
    if (servers.has(pid)) {
      sum.serverCpu += cpu(pid);
      sum.serverRss += rss;
    } else if (servers.has(ppid)) {
      sum.refereeCpu += cpu(pid);
      sum.refereeRss += rss;
      sum.referees++;
    }
  }
  return sum;
}

/// One bot's device: its room and the rest states it saw, by turn.
class Bot {
  constructor(url, stake, name) {
    this.client = new Client(url);
    this.stake = stake;
    this.name = name;
    this.rests = new Map(); // input turn -> { at, digest }
    this.waiters = [];
  }

  async join() {
    const t0 = performance.now();
    this.room = await this.client.joinOrCreate("carrom", { stake: this.stake, name: this.name });
    this.joinMs = performance.now() - t0;
    this.room.reconnection.enabled = false;
    this.started = new Promise((resolve) => this.room.onMessage("start", resolve));
    this.room.onMessage("rest", (m) => {
      this.rests.set(m.input.turn, { at: performance.now(), digest: m.rest.digest, rest: m.rest });
      this.wake();
    });
    this.room.onMessage("refused", (m) => {
      this.refused = m;
      this.wake();
    });
    for (const type of ["result", "abandoned", "opponent_dropped", "opponent_back", "correct", "resume"])
      this.room.onMessage(type, (m) => {
        this[type] = m;
        this.wake();
      });
  }

  wake() {
    this.waiters = this.waiters.filter((w) => !w());
  }

  until(cond, timeoutMs) {
    return new Promise((resolve) => {
      const timer = setTimeout(() => resolve(false), timeoutMs);
      const check = () => {
        if (!cond()) return false;
        clearTimeout(timer);
        resolve(true);
        return true;
      };
      if (!check()) this.waiters.push(check);
    });
  }
}

/// Plays SHOTS shots of one match, paced GAP_MS apart on average; records each shot's relay time.
async function playMatch(pair, figures, rnd) {
  const start = await pair[0].started;
  let rest = start.rest;
  const bySession = new Map(pair.map((b) => [b.room.sessionId, b]));
  const seatOf = { white: bySession.get(start.white.sessionId), black: bySession.get(start.black.sessionId) };
  await sleep(rnd() * GAP_MS);
  for (let n = 0; n < SHOTS && !rest.result; n++) {
    await sleep(GAP_MS * (0.5 + rnd()));
    const me = seatOf[rest.next];
    const other = me === pair[0] ? pair[1] : pair[0];
    let landed = false;
    for (let tries = 0; tries < 10 && !landed; tries++) {
      const shot = shotFor(rest, rnd);
      me.refused = undefined;
      const sent = performance.now();
      // With the digest of the board it shoots from, as the game sends it.
      me.room.send("shot", { ...shot, digest: rest.digest });
      const settled = await me.until(() => me.rests.has(shot.turn) || me.refused, SHOT_TIMEOUT_MS);
      if (me.refused) {
        if (!/stands on a disc/.test(me.refused.reason)) figures.refusedOther++;
        continue;
      }
      if (!settled || !(await other.until(() => other.rests.has(shot.turn), SHOT_TIMEOUT_MS))) {
        figures.lost++;
        return;
      }
      landed = true;
      const mine = me.rests.get(shot.turn);
      const theirs = other.rests.get(shot.turn);
      figures.relay.push(theirs.at - sent);
      figures.shots++;
      if (mine.digest !== theirs.digest) figures.unequal++;
      rest = mine.rest;
    }
    if (!landed) figures.refusedOut++;
  }
  if (pair.some((b) => b.correct)) figures.corrected++;
}

async function run(processes) {
  const dir = mkdtempSync(path.join(os.tmpdir(), "flickboard-load-"));
  const base = await freePort();
  const cluster = await startCluster({
    processes,
    port: base,
    redisPort: await freePort(),
    redisDir: dir,
    binary: BINARY,
    env: { SDL_AUDIODRIVER: "dummy" },
    log: quiet,
  });
  const pids = cluster.processes.map((p) => p.pid);
  const figures = { relay: [], shots: 0, lost: 0, unequal: 0, corrected: 0, refusedOther: 0, refusedOut: 0 };
  try {
    await sleep(500);
    const idle = usage(pids);
    // 2M players, each asking the process of its number; the rooms are wherever Colyseus puts them.
    const bots = [];
    for (let i = 0; i < 2 * MATCHES; i++) {
      const proc = cluster.processes[i % processes];
      bots.push(new Bot(proc.url, Math.floor(i / 2) % 5, `Bot${i}`));
    }
    const joinStarted = performance.now();
    for (let i = 0; i < bots.length; i += JOIN_WAVE) {
      await Promise.all(bots.slice(i, i + JOIN_WAVE).map((b) => b.join()));
    }
    const joinSeconds = (performance.now() - joinStarted) / 1000;
    const rooms = new Map();
    for (const b of bots) rooms.set(b.room.roomId, [...(rooms.get(b.room.roomId) ?? []), b]);
    const pairs = [...rooms.values()].filter((p) => p.length === 2);
    await Promise.all(pairs.map((p) => p[0].started));
    await sleep(300);
    const held = usage(pids);
    const t0 = performance.now();
    await Promise.all(pairs.map((p, i) => playMatch(p, figures, seeded(1000 + i))));
    const wall = (performance.now() - t0) / 1000;
    const after = usage(pids);
    const cores = (after.serverCpu - held.serverCpu + (after.refereeCpu - held.refereeCpu)) / wall;
    const serverKbPerMatch = (held.serverRss - idle.serverRss) / pairs.length;
    const refereeKbPerMatch = held.refereeRss / Math.max(1, held.referees);
    const joins = bots.map((b) => b.joinMs);
    await Promise.all(bots.map((b) => b.room.leave(true).catch(() => {})));
    return { pairs: pairs.length, joinSeconds, joins, figures, wall, cores, serverKbPerMatch, refereeKbPerMatch };
  } finally {
    await cluster.stop();
    rmSync(dir, { recursive: true, force: true });
  }
}

/// The referee alone on one core: shots played from the start of a match, one after another.
async function refereeRate() {
  const begin = async (seed) => {
    const r = new Referee(BINARY, quiet);
    return [r, await r.send({ type: "start", seed, scene: "MatchLocal", stake: 0, names: ["A", "B"] })];
  };
  let [referee, rest] = await begin(7);
  const rnd = seeded(3);
  let shots = 0;
  let busy = 0;
  const end = performance.now() + 3000;
  while (performance.now() < end) {
    const t = performance.now();
    const reply = await referee.send({ type: "shot", ...shotFor(rest, rnd) });
    busy += performance.now() - t;
    if (reply.type === "error") continue;
    shots++;
    rest = reply;
    // A referee plays one match; the next match is another process, its start left out of the time.
    if (rest.result) {
      await referee.stop();
      [referee, rest] = await begin(shots);
    }
  }
  await referee.stop();
  return shots / (busy / 1000);
}

process.env.SDL_AUDIODRIVER ??= "dummy";
console.log(`${MATCHES} concurrent matches a run, ${SHOTS} shots each, a shot every ~${GAP_MS} ms a match`);
console.log(`referee: ${BINARY}`);
const rate = await refereeRate();
console.log(`referee: ${rate.toFixed(0)} shots re-simulated per second on one core`);
for (const n of PROCESS_COUNTS) {
  const r = await run(n);
  const f = r.figures;
  const say = (...parts) => console.log(`  ${parts.join("")}`);
  console.log(`-- ${n} server process${n > 1 ? "es" : ""} over Redis`);
  say(`matches held: ${r.pairs} of ${MATCHES} seated and played (${f.shots} shots in ${r.wall.toFixed(1)} s)`);
  // Held means seated and played at once; the rate at this load is the matches over the CPU they used.
  const perCore = r.pairs / Math.max(r.cores, 0.01);
  say(
    `cores used while playing (servers and referees): ${r.cores.toFixed(2)}; matches held per core used: `,
    `${perCore.toFixed(0)} at this load, ${(r.pairs / n).toFixed(0)} a server process `,
    `(goal at least 1000 held per core: ${verdict(perCore >= 1000 && r.pairs / n >= 1000)})`,
  );
  const p99 = pct(f.relay, 99);
  say(
    `shot relay, shooter to the other screen with the referee: p50 ${ms(pct(f.relay, 50))}, p99 ${ms(p99)} `,
    `(goal p99 under 20 ms: ${verdict(p99 < 20)})`,
  );
  say(
    `matchmaking (seat reserved and joined): p50 ${ms(pct(r.joins, 50))}, p99 ${ms(pct(r.joins, 99))}; `,
    `${r.joins.length} players in ${r.joinSeconds.toFixed(1)} s`,
  );
  say(
    `lost shots: ${f.lost} (goal 0: ${verdict(f.lost === 0)}); `,
    `unequal rest states: ${f.unequal} (goal 0: ${verdict(f.unequal === 0)}); `,
    `boards corrected: ${f.corrected}; shots refused for other reasons: ${f.refusedOther}`,
  );
  const mb = r.serverKbPerMatch / 1024;
  say(
    `server memory per match (the Node processes): ${mb.toFixed(2)} MB (goal under 2 MB: ${verdict(mb < 2)}); `,
    `each match's referee process besides: ${(r.refereeKbPerMatch / 1024).toFixed(1)} MB resident`,
  );
}
process.exit(0);
