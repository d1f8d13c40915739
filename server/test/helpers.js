// A server on a free loopback port and players that talk to it through Colyseus's own client.
import assert from "node:assert/strict";
import { Client } from "@colyseus/sdk";
import { startServer } from "../src/app.js";

export async function testServer(options = {}) {
  const logs = [];
  const { server, port } = await startServer({ port: 0, log: (line) => logs.push(line), ...options });
  return {
    url: `ws://127.0.0.1:${port}`,
    logs,
    /// Waits until a log line matches `re` (or throws after `ms`).
    async logged(re, ms = 5000) {
      const end = Date.now() + ms;
      while (Date.now() < end) {
        const line = logs.find((l) => re.test(l));
        if (line) return line;
        await sleep(20);
      }
      throw new Error(`no log line matches ${re}:\n${logs.join("\n")}`);
    },
    stop: () => server.gracefullyShutdown(false),
  };
}

export function sleep(ms) {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

/// One player's device: its room and every message the server sent it, in order.
export class Player {
  static async join(url, options) {
    const p = new Player(url);
    p.attach(await p.client.joinOrCreate("carrom", options));
    return p;
  }

  constructor(url) {
    this.url = url;
    this.client = new Client(url);
    this.messages = [];
    this.waiters = [];
  }

  attach(room) {
    this.room = room;
    room.reconnection.enabled = false; // the tests drop and come back by hand
    room.onMessage("*", (type, payload) => {
      this.messages.push({ type, payload });
      this.waiters = this.waiters.filter((w) => !w());
    });
  }

  get sessionId() {
    return this.room.sessionId;
  }

  /// The payload of the first message of `type` not yet taken, waited for up to `ms`. With a list of
  /// types: the first message of any of them, as { type, payload }.
  next(type, ms = 5000) {
    const types = Array.isArray(type) ? type : [type];
    return new Promise((resolve, reject) => {
      const take = () => {
        const i = this.messages.findIndex((m) => types.includes(m.type) && !m.taken);
        if (i < 0) return false;
        const m = this.messages[i];
        m.taken = true;
        clearTimeout(timer);
        resolve(Array.isArray(type) ? { type: m.type, payload: m.payload } : m.payload);
        return true;
      };
      const timer = setTimeout(() => {
        this.waiters = this.waiters.filter((w) => w !== take);
        reject(new Error(`no "${type}" message within ${ms} ms; got ${JSON.stringify(this.messages.map((m) => m.type))}`));
      }, ms);
      if (!take()) this.waiters.push(take);
    });
  }

  received(type) {
    return this.messages.filter((m) => m.type === type).map((m) => m.payload);
  }

  send(type, payload) {
    this.room.send(type, payload);
  }

  /// Loses the connection the way a phone does, with no leave message.
  drop() {
    this.room.connection.close(4010, "network lost");
  }

  async comeBack() {
    const token = this.room.reconnectionToken;
    this.messages = this.messages.filter(() => false);
    this.attach(await this.client.reconnect(token));
  }

  leave() {
    return this.room.leave(true);
  }
}

/// Two players seated at `stake`, once the match has started for both.
export async function seatedPair(url, stake = 0, names = ["Ann", "Ben"]) {
  const a = await Player.join(url, { stake, name: names[0] });
  const b = await Player.join(url, { stake, name: names[1] });
  const [startA, startB] = await Promise.all([a.next("start"), b.next("start")]);
  const white = startA.white.sessionId === a.sessionId ? a : b;
  const black = white === a ? b : a;
  return { a, b, white, black, start: startA, startB };
}

/// A shot the referee plays: from a spot of the shooter's base line that no piece covers, at a piece.
export function shotFor(rest, rnd = Math.random) {
  const baseY = rest.next === "white" ? -1.26 : 1.26;
  const pieces = Object.entries(rest.pieces).filter(([name, at]) => at && name !== "Striker");
  const free = [];
  for (let x = -1.1; x <= 1.1; x += 0.1)
    if (pieces.every(([, [px, py]]) => Math.hypot(px - x, py - baseY) > 0.25)) free.push(x);
  const x = free[Math.floor(rnd() * free.length)] ?? 0;
  const [, [tx, ty]] = pieces[Math.floor(rnd() * pieces.length)];
  return { turn: rest.turn, x, dx: tx - x, dy: ty - baseY, power: 8 + rnd() * 21, fine: 0 };
}

/// A small repeatable random source.
export function seeded(seed) {
  let s = seed >>> 0;
  return () => {
    s = (s * 1664525 + 1013904223) >>> 0;
    return s / 2 ** 32;
  };
}

/// The player whose seat is to shoot.
export function shooter(pair, rest) {
  return rest.next === "white" ? pair.white : pair.black;
}

/// Plays one shot of the one to move and returns the rest state both devices got.
export async function playShot(pair, rest, rnd) {
  const me = shooter(pair, rest);
  let got;
  // A striker placed on a disc is refused; the player slides it elsewhere, as a player would.
  for (let tries = 0; tries < 10; tries++) {
    me.send("shot", shotFor(rest, rnd));
    got = await me.next(["rest", "refused"]);
    if (got.type === "rest" || !/stands on a disc/.test(got.payload.reason)) break;
  }
  assert.equal(got.type, "rest", JSON.stringify(got.payload));
  const other = me === pair.a ? pair.b : pair.a;
  assert.deepEqual(await other.next("rest"), got.payload);
  return got.payload.rest;
}
