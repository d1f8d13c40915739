// Two server processes over one Redis, as `scripts/server.sh --processes 2` runs them, with the game as
// referee: matchmaking through either process, and a process killed under a match.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { Client } from "@colyseus/sdk";
import { freePort, startProcess, startRedis } from "../src/cluster.js";
import { PROCESS_GONE } from "../src/matchRecords.js";
import { Player, playShot, seeded, sleep } from "./helpers.js";

const noRedis = spawnSync("redis-server", ["--version"]).error
  ? "redis-server is not installed (Debian: apt-get install redis-server)"
  : false;

/// The two players of a match, `first` matched through `via[0]`, `second` through `via[1]`.
async function pairThrough(via, stake, names) {
  const first = await Player.join(via[0].url, { stake, name: names[0] });
  const holder = first.room.connection.url;
  // The second player asks the process the room is not on.
  const other = via.find((p) => !holder.startsWith(p.url));
  const second = await Player.join(other.url, { stake, name: names[1] });
  const [start] = await Promise.all([first.next("start"), second.next("start")]);
  const white = start.white.sessionId === first.sessionId ? first : second;
  return { a: first, b: second, white, black: white === first ? second : first, start, holder, asked: other };
}

async function record(proc, roomId) {
  const res = await fetch(`${proc.http}/matches/${roomId}`);
  return res.status === 404 ? undefined : res.json();
}

async function until(what, fn, ms = 10000) {
  const end = Date.now() + ms;
  for (;;) {
    const value = await fn();
    if (value) return value;
    if (Date.now() > end) throw new Error(`${what} did not happen within ${ms} ms`);
    await sleep(100);
  }
}

describe("several server processes over Redis", { skip: noRedis }, () => {
  let dir;
  let redis;
  let procs;
  const byUrl = (url) => procs.find((p) => url.startsWith(p.url));

  before(async () => {
    dir = mkdtempSync(path.join(os.tmpdir(), "flickboard-redis-"));
    redis = await startRedis({ port: await freePort(), dir });
    procs = [];
    for (let i = 0; i < 3; i++) procs.push(await startProcess({ port: await freePort(), redisUrl: redis.url }));
  });
  after(async () => {
    await Promise.all((procs ?? []).map((p) => p.kill()));
    await redis?.stop();
    if (dir) rmSync(dir, { recursive: true, force: true });
  });

  test("a seat reserved through one process is in a room on another, and a whole match is played there", async () => {
    const pair = await pairThrough(procs.slice(0, 2), 1, ["Ann", "Ben"]);
    assert.equal(pair.a.room.roomId, pair.b.room.roomId, "both matched into one room");
    assert.ok(pair.b.room.connection.url.startsWith(pair.a.room.connection.url.split("/").slice(0, 3).join("/")));
    assert.notEqual(byUrl(pair.holder), pair.asked, "the second seat was reserved through the other process");
    // The record the holder keeps is read through a process that holds nothing of the match.
    const seen = await until("the start is kept", async () => {
      const r = await record(procs[2], pair.a.room.roomId);
      return r?.rest && r;
    });
    assert.deepEqual(seen.players.map((p) => p.name).sort(), ["Ann", "Ben"]);
    assert.deepEqual(seen.stake, { level: 1, fee: 250, prize: 500 });

    let rest = pair.start.rest;
    const rnd = seeded(5);
    for (let shots = 0; !rest.result; shots++) {
      assert.ok(shots < 300, "the match ends");
      // Paced as a person plays, under the room's cut-off for a client that floods it.
      await sleep(40);
      rest = await playShot(pair, rest, rnd);
    }
    const [ra, rb] = await Promise.all([pair.a.next("result"), pair.b.next("result")]);
    assert.deepEqual(ra, rb);
    assert.equal(ra.winner, rest.result.winner);
    const kept = await until("the result is kept", async () => {
      const r = await record(procs[2], pair.a.room.roomId);
      return r?.status === "over" && r;
    });
    assert.equal(kept.winner, ra.winner);
    assert.equal(kept.rest.digest, rest.digest);
  });

  test("a process killed mid-match ends its match for both players with no result; the others play on", async () => {
    const doomed = await pairThrough(procs.slice(0, 2), 2, ["Cat", "Dan"]);
    const holder = byUrl(doomed.holder);
    const survivors = procs.filter((p) => p !== holder);
    // A new room goes to the process holding the fewest, so never to the doomed one.
    const untouched = await pairThrough(survivors, 3, ["Eve", "Fay"]);
    assert.notEqual(byUrl(untouched.holder), holder);
    const roomId = doomed.a.room.roomId;
    const rnd = seeded(9);
    let rest = doomed.start.rest;
    for (let i = 0; i < 2; i++) rest = await playShot(doomed, rest, rnd);
    await until("the shots are kept", async () => (await record(survivors[0], roomId))?.shots === 2);

    const left = [doomed.a, doomed.b].map((p) => new Promise((resolve) => p.room.onLeave(resolve)));
    holder.killed = true;
    await holder.kill("SIGKILL");
    const codes = await Promise.all(left);
    assert.ok(codes.every((c) => c !== 1000), `the connections broke, not closed: ${codes}`);

    // Any live process tells both players how the match ended.
    const ended = await until("the match is ended", async () => {
      const r = await record(survivors[1], roomId);
      return r?.status !== "playing" && r;
    });
    assert.equal(ended.status, "abandoned");
    assert.equal(ended.winner, "");
    assert.equal(ended.reason, PROCESS_GONE);
    assert.equal(ended.shots, 2);
    assert.equal(ended.rest.digest, rest.digest, "the board the players last saw is kept");
    for (const p of [doomed.a, doomed.b]) assert.deepEqual(p.received("result"), [], "nobody is paid");

    // Nobody resumes it elsewhere, from whatever board.
    for (const p of [doomed.a, doomed.b])
      await assert.rejects(new Client(survivors[0].url).reconnect(p.room.reconnectionToken));

    // The match on the live processes went on untouched, and new ones are made there.
    rest = await playShot(untouched, untouched.start.rest, rnd);
    assert.ok(rest.turn > untouched.start.rest.turn);
    const fresh = await pairThrough(survivors, 2, ["Gus", "Hal"]);
    assert.ok(survivors.includes(byUrl(fresh.holder)));
    for (const p of [untouched.a, untouched.b, fresh.a, fresh.b]) await p.leave();
  });

  test("a match on a live process loses no shot while Redis restarts, and is not taken for gone", async () => {
    const live = procs.filter((p) => !p.killed);
    const pair = await pairThrough(live, 4, ["Ivy", "Jon"]);
    const rnd = seeded(13);
    let rest = await playShot(pair, pair.start.rest, rnd);
    const restarting = redis.restart();
    for (let i = 0; i < 4; i++) {
      await sleep(40);
      rest = await playShot(pair, rest, rnd);
    }
    await restarting;
    await sleep(2500); // past a sweep of every process over the new Redis
    rest = await playShot(pair, rest, rnd);
    assert.ok(rest.turn >= 7);
    for (const p of [pair.a, pair.b]) assert.deepEqual([p.received("abandoned"), p.received("result")], [[], []]);
    await Promise.all([pair.a.leave(), pair.b.leave()]);
  });
});
