// What must outlive the process that holds a match, kept in the shared presence (Redis when the server
// runs as several processes): the stake, both players, every input the referee took and its last rest
// state. A process that finds a match whose holder is gone ends it with no result, so no coins move and
// nobody resumes it elsewhere from a board that may differ from the one the players last saw.
import { matchMaker } from "@colyseus/core";

const MATCHES = "flickboard:matches";
const key = (roomId) => `flickboard:match:${roomId}`;
const inputsKey = (roomId) => `flickboard:match:${roomId}:inputs`;

/// How long an ended match's record stays readable, for a player whose connection went with the process.
const KEEP_ENDED_SECONDS = 15 * 60;
/// How often each process looks for matches whose process is gone.
const SWEEP_MS = 1000;

/// The line a player of a match whose process stopped is given.
export const PROCESS_GONE = "the server holding the match stopped; the match ends with no result and no coins move";

export class MatchRecords {
  /// `presence`: the server's (shared) presence; `log(line)`: the server's log.
  constructor(presence, log) {
    this.presence = presence;
    this.log = log;
    this.failed = false;
  }

  opened(roomId, { stake, fee, prize }) {
    this.#write(async (p) => {
      await p.hset(key(roomId), "process", matchMaker.processId);
      await p.hset(key(roomId), "status", "waiting");
      await p.hset(key(roomId), "stake", JSON.stringify({ level: stake, fee, prize }));
      await p.sadd(MATCHES, roomId);
    });
  }

  /// `players`: [{ sessionId, name, seat }].
  seated(roomId, players) {
    this.#write((p) => p.hset(key(roomId), "players", JSON.stringify(players)));
  }

  /// One input the referee took (the start included) and the rest state it answered.
  played(roomId, inputLine, status, rest) {
    this.#write(async (p) => {
      await p.hset(key(roomId), "rest", rest);
      await p.rpush(inputsKey(roomId), inputLine);
      await p.hset(key(roomId), "status", status);
    });
  }

  /// The match is over (`winner` a seat) or abandoned (`winner` empty); the record lingers a while.
  ended(roomId, winner, reason) {
    this.#write(async (p) => {
      // The status last: a reader that sees the match ended sees how.
      await p.hset(key(roomId), "winner", winner);
      await p.hset(key(roomId), "reason", reason);
      await p.hset(key(roomId), "status", winner ? "over" : "abandoned");
      await p.expire(key(roomId), KEEP_ENDED_SECONDS);
      await p.expire(inputsKey(roomId), KEEP_ENDED_SECONDS);
      await p.srem(MATCHES, roomId);
    });
  }

  /// The record of `roomId` as a player may read it, or undefined.
  async read(roomId) {
    const r = await this.presence.hgetall(key(roomId));
    if (!r || !r.status) return undefined;
    const players = r.players ? JSON.parse(r.players) : [];
    return {
      roomId,
      status: r.status,
      stake: r.stake ? JSON.parse(r.stake) : null,
      players: players.map(({ name, seat }) => ({ name, seat })),
      shots: Math.max(0, (await this.presence.llen(inputsKey(roomId))) - 1),
      rest: r.rest ? JSON.parse(r.rest) : null,
      winner: r.winner ?? "",
      reason: r.reason ?? "",
    };
  }

  /// Looks for matches whose process is gone every SWEEP_MS, until stop().
  startSweeping() {
    this.timer = setInterval(() => {
      if (this.sweeping) return;
      this.sweeping = this.sweep()
        .catch((err) => this.log(`match sweep failed: ${err.message}`))
        .finally(() => (this.sweeping = undefined));
    }, SWEEP_MS);
    this.timer.unref();
  }

  async stop() {
    clearInterval(this.timer);
    await this.sweeping;
  }

  /// A process whose channel went from the presence is asked once more through the framework's health
  /// check (a Redis that restarts drops every channel for a moment); one that does not answer is gone.
  async sweep() {
    const roomIds = await this.presence.smembers(MATCHES);
    if (!roomIds.length) return;
    const live = new Set((await this.presence.channels("p:*")).map((c) => c.substring(2)));
    const verdicts = new Map();
    for (const roomId of roomIds) {
      const holder = await this.presence.hget(key(roomId), "process");
      if (!holder) {
        await this.presence.srem(MATCHES, roomId);
        continue;
      }
      if (holder === matchMaker.processId || live.has(holder)) continue;
      if (!verdicts.has(holder)) verdicts.set(holder, await matchMaker.healthCheckProcessId(holder));
      if (verdicts.get(holder)) continue;
      const status = await this.presence.hget(key(roomId), "status");
      this.log(`carrom ${roomId}: its process ${holder} is gone with the match ${status}; ended with no result`);
      this.ended(roomId, "", PROCESS_GONE);
    }
    await this.pending;
  }

  // Writes go out in order without holding up the room; a failing store is logged once, not per write.
  #write(fn) {
    this.pending = (this.pending ?? Promise.resolve())
      .then(() => fn(this.presence))
      .then(
        () => (this.failed = false),
        (err) => {
          if (!this.failed) this.log(`cannot keep the match record: ${err.message}`);
          this.failed = true;
        },
      );
  }
}
