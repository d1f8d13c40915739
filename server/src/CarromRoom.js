// The room of one online carrom match: two players seated by stake level, the game itself (a
// `flickboard --referee` process) as referee, and nothing taken from a client's word but its shots.
import { randomInt } from "node:crypto";
import { Room, ServerError } from "@colyseus/core";
import { schema, t } from "@colyseus/schema";
import { PROCESS_GONE } from "./matchRecords.js";
import { Referee } from "./referee.js";
import { STAKES, stakeAt } from "./stakes.js";
import { checkJoinOptions, checkShot } from "./validate.js";

export const Player = schema(
  {
    name: t.string(),
    seat: t.string(), // "white" (the first seated) or "black"
    connected: t.boolean(),
  },
  "Player",
);

/// Everything a match is, kept in the room state (never in this process alone), so that a shared
/// presence could hold it and another process take the match over: `inputs` are the referee's lines
/// from the start on, and a new referee played them again stands exactly where the match stands.
export const CarromState = schema(
  {
    status: t.string(), // "waiting", "starting", "playing", "over"
    stake: t.number(),
    fee: t.number(),
    prize: t.number(),
    players: t.map(Player),
    turn: t.number(), // the number the next shot must carry
    next: t.string(), // the seat to shoot
    rest: t.string(), // the referee's last rest state, as it wrote it
    digest: t.string(),
    inputs: t.array("string"),
    turnEndsAt: t.number(), // room clock, ms; 0 while the turn clock is held
    winner: t.string(),
    reason: t.string(),
  },
  "CarromState",
);

/// The game's seconds a turn, and a little for the network, before the server's clock passes the turn.
export const TURN_SECONDS = 18 + 2;
/// How long a player who dropped is held before the one who stayed wins.
export const HOLD_SECONDS = 20;
/// How long a seat found by the matchmaker waits for its player to connect.
export const SEAT_SECONDS = 15;
/// How long the room stays after the result, for the last messages to reach both players.
const LINGER_MS = 5000;

/// A room class bound to this server's settings (kept out of the options clients send).
export function carromRoom({
  binary,
  log = console.log,
  turnSeconds = TURN_SECONDS,
  holdSeconds = HOLD_SECONDS,
  seatSeconds = SEAT_SECONDS,
  records,
}) {
  return class extends CarromRoom {
    settings = { binary, log, turnSeconds, holdSeconds, records };
    seatReservationTimeout = seatSeconds;
  };
}

export class CarromRoom extends Room {
  maxClients = 2;
  // A shot a second is far more than a player makes; a flood is cut off by the framework.
  maxMessagesPerSecond = 20;

  onCreate(options) {
    const bad = checkJoinOptions(options, STAKES);
    if (bad) throw new ServerError(400, bad);
    const stake = stakeAt(options.stake);
    this.state = new CarromState({
      status: "waiting",
      stake: stake.level,
      fee: stake.fee,
      prize: stake.prize,
      turn: 0,
      next: "",
      rest: "",
      digest: "",
      turnEndsAt: 0,
      winner: "",
      reason: "",
    });
    this.setMetadata({ stake: stake.level, fee: stake.fee, prize: stake.prize });
    this.settings.records?.opened(this.roomId, { stake: stake.level, fee: stake.fee, prize: stake.prize });
    this.referee = undefined;
    this.busy = false;
    this.leaving = new Map(); // sessionId -> why the player's leave loses the match
    this.onMessage("shot", (client, msg) => this.onShot(client, msg));
    this.onMessage("*", (client, type) => this.refuse(client, String(type).slice(0, 40), "unknown message type"));
    this.log(`created for stake ${stake.level} (fee ${stake.fee}, prize ${stake.prize})`);
  }

  onJoin(client, options) {
    const bad = checkJoinOptions(options, STAKES);
    if (bad) throw new ServerError(400, bad);
    if (options.stake !== this.state.stake) throw new ServerError(400, "this room plays another stake");
    if (this.state.status !== "waiting") throw new ServerError(400, "the match has begun");
    const seat = [...this.state.players.values()].some((p) => p.seat === "white") ? "black" : "white";
    this.state.players.set(client.sessionId, new Player({ name: options.name, seat, connected: true }));
    this.log(`${client.sessionId} (${options.name}) seated as ${seat}`);
    this.keepPlayers();
    if (this.state.players.size === 2) this.startMatch();
  }

  onDrop(client) {
    const player = this.state.players.get(client.sessionId);
    if (!player || !this.inPlay()) return;
    player.connected = false;
    this.holdTurnClock();
    this.log(`${client.sessionId} (${player.name}) dropped; held for ${this.settings.holdSeconds} s`);
    const seconds = this.settings.holdSeconds;
    this.broadcast("opponent_dropped", { seat: player.seat, name: player.name, seconds }, { except: client });
    this.leaving.set(client.sessionId, `${player.name} did not come back within ${this.settings.holdSeconds} s`);
    // Not back in time, the framework calls onLeave, which gives the match to the one who stayed.
    this.allowReconnection(client, this.settings.holdSeconds).catch(() => {});
  }

  onReconnect(client) {
    const player = this.state.players.get(client.sessionId);
    if (!player) return;
    player.connected = true;
    this.leaving.delete(client.sessionId);
    this.log(`${client.sessionId} (${player.name}) came back`);
    this.broadcast("opponent_back", { seat: player.seat, name: player.name }, { except: client });
    client.send("resume", this.matchView());
    if (this.state.status === "playing" && !this.anyoneAway()) this.armTurnClock();
  }

  async onLeave(client) {
    const player = this.state.players.get(client.sessionId);
    if (!player) return;
    if (!this.inPlay()) {
      if (this.state.status === "waiting") {
        this.state.players.delete(client.sessionId);
        this.keepPlayers();
      }
      return;
    }
    player.connected = false;
    const why = this.leaving.get(client.sessionId) ?? `${player.name} left the match`;
    this.leaving.delete(client.sessionId);
    await this.queue(() => this.finish(player.seat === "white" ? "black" : "white", why));
  }

  async onDispose() {
    this.clock.clear();
    // A room that goes before its match ends (a lone player who left, or its process stopping) leaves no
    // record in play.
    if (this.state.status !== "over") {
      const why = this.inPlay() ? PROCESS_GONE : "the room closed before the match";
      this.settings.records?.ended(this.roomId, "", why);
    }
    if (this.referee) await this.referee.stop();
    this.log("disposed");
  }

  // --- The match ---

  startMatch() {
    this.state.status = "starting";
    // Locked for good: a seat that empties in play is held for its player, never offered to another.
    this.lock();
    const [white, black] = this.seats();
    const start = {
      type: "start",
      seed: randomInt(0, 2 ** 32),
      scene: "MatchLocal",
      stake: this.state.stake,
      names: [white.player.name, black.player.name],
    };
    return this.queue(async () => {
      if (this.state.status !== "starting") return;
      let reply;
      try {
        reply = await (await this.liveReferee()).send(start);
      } catch (err) {
        return this.abort(`the referee could not start the match: ${err.message}`);
      }
      if (reply.type !== "start") return this.abort(`the referee refused the start: ${reply.error}`);
      if (reply.stake.fee !== this.state.fee || reply.stake.prize !== this.state.prize) {
        const { fee, prize } = reply.stake;
        this.log(`the game's table gives stake ${this.state.stake} fee ${fee} and prize ${prize}; using those`);
        this.state.fee = reply.stake.fee;
        this.state.prize = reply.stake.prize;
      }
      this.state.status = "playing";
      this.takeInput(start, reply);
      this.log(`match started: ${white.player.name} (white) against ${black.player.name} (black), seed ${start.seed}`);
      this.broadcast("start", this.matchView());
      // A player who dropped while the referee started is held; the clock waits for them.
      if (!this.anyoneAway()) this.armTurnClock();
    });
  }

  onShot(client, msg) {
    const player = this.state.players.get(client.sessionId);
    if (!player) return this.refuse(client, "shot", "you have no seat in this match");
    if (this.state.status !== "playing") return this.refuse(client, "shot", "no match is being played");
    if (player.seat !== this.state.next) return this.refuse(client, "shot", "it is not your turn");
    if (this.busy) return this.refuse(client, "shot", "the last shot is still being played");
    let digest;
    if (msg !== null && typeof msg === "object" && !Array.isArray(msg) && "digest" in msg) {
      // The shooter's digest of the board it shoots from: told apart from the referee's, it is logged
      // and the shooter is sent the referee's board; the shot is played from the referee's board.
      digest = msg.digest;
      msg = { ...msg };
      delete msg.digest;
      if (typeof digest !== "string" || !/^[0-9a-f]{16}$/.test(digest))
        return this.refuse(client, "shot", '"digest" must be 16 hex digits');
    }
    const bad = checkShot(msg, this.state.turn);
    if (bad) return this.refuse(client, "shot", bad);
    if (digest !== undefined && digest !== this.state.digest) {
      this.log(
        `${client.sessionId} (${player.name}) shot from digest ${digest}, the referee's is ${this.state.digest}; ` +
          "sending it the referee's board",
      );
      client.send("correct", { rest: JSON.parse(this.state.rest) });
    }
    const shot = { type: "shot", turn: msg.turn, x: msg.x, dx: msg.dx, dy: msg.dy, power: msg.power, fine: msg.fine };
    this.busy = true;
    return this.queue(async () => {
      try {
        await this.play(shot, player.seat, client);
      } finally {
        this.busy = false;
      }
    });
  }

  /// The turn clock of turn `turn` ran out (queued behind any shot in play, which may have ended it).
  async timeUp(turn) {
    if (this.state.status !== "playing" || this.state.turn !== turn || this.anyoneAway()) return;
    const seat = this.state.next;
    this.busy = true;
    try {
      await this.play({ type: "timeout", turn: this.state.turn }, seat, undefined);
    } finally {
      this.busy = false;
    }
  }

  /// Plays one input on the referee and shares its rest state; a refusal goes back to `client` only.
  async play(input, seat, client) {
    if (this.state.status !== "playing") return;
    let reply;
    try {
      reply = await (await this.liveReferee()).send(input);
    } catch (err) {
      return this.abort(`the referee failed: ${err.message}`);
    }
    if (reply.type === "error") {
      this.log(`referee refused ${input.type} ${input.turn} of ${seat}: ${reply.error}`);
      // A turn whose time cannot run out would stall the match for good.
      if (input.type === "timeout") return this.abort(`the referee could not pass the turn: ${reply.error}`);
      // The turn clock runs on: a refused shot buys no time.
      if (client) this.refuse(client, input.type, reply.error);
      return;
    }
    this.takeInput(input, reply);
    this.broadcast("rest", { by: seat, input, rest: reply });
    if (reply.result) {
      const winner = reply.result.winner;
      const name = this.seat(winner)?.player.name ?? winner;
      return this.finish(winner, `${name} won on the board`);
    }
    this.armTurnClock();
  }

  /// An input the referee took and the rest state it answered, kept in the room state and the records.
  takeInput(input, reply) {
    const line = JSON.stringify(input);
    this.state.inputs.push(line);
    this.state.turn = reply.turn;
    this.state.next = reply.next;
    this.state.digest = reply.digest;
    this.state.rest = JSON.stringify(reply);
    this.settings.records?.played(this.roomId, line, this.state.status, this.state.rest);
  }

  keepPlayers() {
    const players = [...this.state.players].map(([sessionId, { name, seat }]) => ({ sessionId, name, seat }));
    this.settings.records?.seated(this.roomId, players);
  }

  /// The referee process, started at the match start (or again, should it have gone, from the match's
  /// inputs; the board it reaches must carry the digest the match stands at).
  async liveReferee() {
    if (this.referee?.alive) return this.referee;
    this.referee = new Referee(this.settings.binary, (line) => this.log(line));
    let last;
    for (const line of this.state.inputs) {
      last = await this.referee.send(JSON.parse(line));
      if (last.type === "error") throw new Error(`replaying the match was refused: ${last.error}`);
    }
    if (last && last.digest !== this.state.digest)
      throw new Error("the match played again does not reach the same board");
    return this.referee;
  }

  async finish(winnerSeat, reason) {
    if (this.state.status === "over") return;
    this.state.status = "over";
    this.state.winner = winnerSeat;
    this.state.reason = reason;
    this.clock.clear();
    this.state.turnEndsAt = 0;
    const winner = this.seat(winnerSeat);
    this.log(`result: ${winner?.player.name} (${winnerSeat}) wins ${this.state.prize}: ${reason}`);
    this.settings.records?.ended(this.roomId, winnerSeat, reason);
    this.broadcast("result", {
      winner: winnerSeat,
      winnerId: winner?.sessionId ?? "",
      name: winner?.player.name ?? "",
      reason,
      fee: this.state.fee,
      prize: this.state.prize,
      rest: this.state.rest ? JSON.parse(this.state.rest) : null,
    });
    await this.endReferee();
    this.clock.setTimeout(() => this.disconnect(), LINGER_MS);
  }

  /// The match cannot go on (the referee failed): it ends with no result, and nobody's coins move.
  async abort(reason) {
    if (this.state.status === "over") return;
    this.state.status = "over";
    this.state.winner = "";
    this.state.reason = reason;
    this.clock.clear();
    this.log(`match abandoned: ${reason}`);
    this.settings.records?.ended(this.roomId, "", reason);
    this.broadcast("abandoned", { reason });
    await this.endReferee();
    this.clock.setTimeout(() => this.disconnect(), LINGER_MS);
  }

  async endReferee() {
    const referee = this.referee;
    this.referee = undefined;
    if (referee) await referee.stop();
  }

  // --- The turn clock: the server's, so a player who never shoots cannot stall the match ---

  armTurnClock() {
    this.turnTimer?.clear();
    if (this.state.status !== "playing") return;
    const ms = this.settings.turnSeconds * 1000;
    const turn = this.state.turn;
    this.state.turnEndsAt = this.clock.currentTime + ms;
    this.turnTimer = this.clock.setTimeout(() => this.queue(() => this.timeUp(turn)), ms);
  }

  holdTurnClock() {
    this.turnTimer?.clear();
    this.turnTimer = undefined;
    this.state.turnEndsAt = 0;
  }

  // --- Helpers ---

  /// Runs `fn` after every referee exchange already asked for, one at a time.
  queue(fn) {
    this.work = (this.work ?? Promise.resolve()).then(fn).catch((err) => this.log(`error: ${err.stack ?? err}`));
    return this.work;
  }

  inPlay() {
    return this.state.status === "starting" || this.state.status === "playing";
  }

  anyoneAway() {
    return [...this.state.players.values()].some((p) => !p.connected);
  }

  seats() {
    return ["white", "black"].map((s) => this.seat(s));
  }

  seat(seat) {
    for (const [sessionId, player] of this.state.players) if (player.seat === seat) return { sessionId, player };
    return undefined;
  }

  matchView() {
    const [white, black] = this.seats();
    const start = this.state.inputs.length ? JSON.parse(this.state.inputs[0]) : {};
    return {
      seed: start.seed,
      white: { sessionId: white?.sessionId, name: white?.player.name },
      black: { sessionId: black?.sessionId, name: black?.player.name },
      stake: { level: this.state.stake, fee: this.state.fee, prize: this.state.prize },
      turnSeconds: this.settings.turnSeconds,
      rest: this.state.rest ? JSON.parse(this.state.rest) : null,
    };
  }

  refuse(client, type, reason) {
    const player = this.state.players.get(client.sessionId);
    this.log(`refused ${type} from ${client.sessionId} (${player?.name ?? "no seat"}): ${reason}`);
    client.send("refused", { type, reason });
  }

  log(line) {
    this.settings.log(`carrom ${this.roomId}: ${line}`);
  }
}
