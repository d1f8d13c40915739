import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { Player, sleep, testServer } from "./helpers.js";
import { STAKES } from "../src/stakes.js";
import { Referee, defaultRefereeBinary } from "../src/referee.js";

describe("matchmaking by stake", () => {
  let srv;
  before(async () => (srv = await testServer({ seatSeconds: 1 })));
  after(() => srv.stop());

  test("two players of one stake share a room; another stake, or a third player, gets a room of its own", async () => {
    const a = await Player.join(srv.url, { stake: 2, name: "Ann" });
    const other = await Player.join(srv.url, { stake: 3, name: "Oli" });
    const b = await Player.join(srv.url, { stake: 2, name: "Ben" });
    const c = await Player.join(srv.url, { stake: 2, name: "Cat" });
    assert.equal(a.room.roomId, b.room.roomId);
    assert.notEqual(other.room.roomId, a.room.roomId);
    assert.notEqual(c.room.roomId, a.room.roomId);

    const start = await a.next("start");
    assert.deepEqual(start.stake, { level: 2, fee: 500, prize: 1000 });
    assert.equal(start.white.name, "Ann"); // the first seated plays white
    assert.equal(start.black.name, "Ben");
    assert.equal(start.rest.type, "start");
    assert.equal(start.rest.turn, 1);
    // Nobody sits alone in a match: the lone players of the other rooms have none.
    assert.equal(other.received("start").length, 0);
    assert.equal(c.received("start").length, 0);
    await Promise.all([a, b, c, other].map((p) => p.leave()));
  });

  test("join options that break a rule are refused before a seat is given", async () => {
    const bad = [
      [{ stake: 5, name: "Ann" }, /stake must be a level from 0 to 4/],
      [{ stake: -1, name: "Ann" }, /stake/],
      [{ stake: "1", name: "Ann" }, /stake/],
      [{ stake: 1.5, name: "Ann" }, /stake/],
      [{ name: "Ann" }, /stake/],
      [{ stake: 1 }, /name is not text/],
      [{ stake: 1, name: "" }, /1 to 16 characters/],
      [{ stake: 1, name: "ABCDEFGHIJKLMNOPQ" }, /1 to 16 characters/],
      [{ stake: 1, name: "Bad\u0007Name" }, /not printable/],
      [{ stake: 1, name: "Right\u202Eleft" }, /not printable/],
      [{ stake: 1, name: "Two\nlines" }, /not printable/],
      [{ stake: 1, name: " Ann" }, /space/],
      [{ stake: 1, name: "Ann", coins: 99999 }, /unknown join option/],
      [{ stake: 1, name: "x".repeat(300) }, /too long/],
    ];
    for (const [options, reason] of bad)
      await assert.rejects(Player.join(srv.url, options), reason, JSON.stringify(options).slice(0, 60));
    // Sixteen characters beyond ASCII make a name.
    const ok = await Player.join(srv.url, { stake: 1, name: "Ünïcödé_Pläyér16" });
    await ok.leave();
  });

  test("a seat is reserved through Colyseus's matchmaking and held only for a while", async () => {
    const { matchMaker } = await import("@colyseus/core");
    const reservation = await matchMaker.joinOrCreate("carrom", { stake: 4, name: "Res" });
    assert.ok(reservation.sessionId);
    const listed = async () => (await matchMaker.query({ name: "carrom" })).find((r) => r.roomId === reservation.roomId);
    const room = await listed();
    assert.deepEqual(room.metadata, { stake: 4, fee: 2500, prize: 5000 });
    // The reserved seat counts: a second player of that stake is matched into the same room.
    const b = await Player.join(srv.url, { stake: 4, name: "Ben" });
    assert.equal(b.room.roomId, reservation.roomId);
    // The seat never taken lapses (after a second here) and the room no longer waits for it.
    await b.leave();
    await sleep(1600);
    assert.equal(await listed(), undefined);
  });
});

test("the server's stake table is the game's own", async () => {
  // One referee plays one match: each level is asked of a referee of its own.
  for (const level of [...STAKES.keys(), STAKES.length]) {
    const ref = new Referee(defaultRefereeBinary(), () => {});
    const reply = await ref.send({ type: "start", seed: 1, scene: "MatchLocal", stake: level, names: ["A", "B"] });
    await ref.stop();
    if (level < STAKES.length) assert.deepEqual(reply.stake, { level, fee: STAKES[level].fee, prize: STAKES[level].prize });
    else assert.match(reply.error, /"stake" is out of range/);
  }
});
