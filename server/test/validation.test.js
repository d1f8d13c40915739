import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { seatedPair, sleep, testServer } from "./helpers.js";

let srv;
before(async () => (srv = await testServer()));
after(() => srv.stop());

test("every bad message is refused to its sender with a reason and never reaches the referee or the opponent", async () => {
  const pair = await seatedPair(srv.url, 0);
  const rest = pair.start.rest;
  const me = rest.next === "white" ? pair.white : pair.black;
  const them = me === pair.white ? pair.black : pair.white;
  const good = { turn: rest.turn, x: 0, dx: 0, dy: rest.next === "white" ? 1 : -1, power: 20, fine: 0 };
  const bad = [
    [them, "shot", good, /it is not your turn/],
    [me, "shot", "shoot!", /must be an object/],
    [me, "shot", [1, 2, 3], /must be an object/],
    [me, "shot", null, /must be an object/],
    [me, "shot", { ...good, pad: "x".repeat(300) }, /too long/],
    [me, "shot", { ...good, coins: 5 }, /unknown field "coins"/],
    [me, "shot", { turn: good.turn, x: 0, dx: 0, dy: 1, power: 20 }, /missing field "fine"/],
    [me, "shot", { ...good, x: "0" }, /"x" is not a number/],
    [me, "shot", { ...good, dx: NaN }, /"dx" is not finite/],
    [me, "shot", { ...good, power: Infinity }, /"power" is not finite/],
    [me, "shot", { ...good, turn: good.turn + 1 }, /out of turn/],
    [me, "shot", { ...good, turn: 1.5 }, /not a whole number/],
    [me, "shot", { ...good, x: 1.2 }, /off the base line/],
    [me, "shot", { ...good, x: -1.16 }, /off the base line/],
    [me, "shot", { ...good, dx: 0, dy: 0 }, /no usable length/],
    [me, "shot", { ...good, dx: 1e300 }, /does not fit a float/],
    [me, "shot", { ...good, power: 0 }, /above 0 and at most 29/],
    [me, "shot", { ...good, power: 29.001 }, /above 0 and at most 29/],
    [me, "shot", { ...good, fine: 21 }, /"fine" must be a whole number of steps/],
    [me, "shot", { ...good, fine: 0.25 }, /"fine" must be a whole number of steps/],
    [me, "shot", { ...good, digest: "not-hex" }, /"digest" must be 16 hex digits/],
    [me, "move", { x: 1 }, /unknown message type/],
    [me, "result", { winner: me.sessionId }, /unknown message type/],
  ];
  for (const [who, type, payload, reason] of bad) {
    await sleep(60); // within the room's 20 messages a second
    who.send(type, payload);
    const refused = await who.next("refused");
    assert.match(refused.reason, reason, `${type} ${JSON.stringify(payload)?.slice(0, 60)}`);
  }
  // Nothing was played nor passed on: the referee saw only the start, nobody was sent a rest state.
  assert.equal(pair.white.received("rest").length + pair.black.received("rest").length, 0);
  assert.equal(me.received("refused").length, bad.length - 1);
  assert.equal(them.received("refused").length, 1);

  // The game's own limits hold at their edges, and a good shot is played and shared with both.
  me.send("shot", { ...good, x: 1.15, dx: -1, power: 29, fine: -20 });
  const [mine, theirs] = await Promise.all([me.next("rest"), them.next("rest")]);
  assert.deepEqual(mine, theirs);
  assert.equal(mine.rest.turn, rest.turn + 1);
  assert.equal(mine.input.power, 29);

  // A shooter whose board has drifted is sent the referee's and logged; its shot is played from the
  // referee's board all the same.
  const shooterNow = mine.rest.next === "white" ? pair.white : pair.black;
  const baseY = mine.rest.next === "white" ? -1.26 : 1.26;
  shooterNow.send("shot", { turn: mine.rest.turn, x: 0, dx: 0.2, dy: -baseY, power: 15, fine: 0, digest: "0123456789abcdef" });
  const corrected = await shooterNow.next("correct");
  assert.deepEqual(corrected.rest, mine.rest);
  await srv.logged(/shot from digest 0123456789abcdef, the referee's is [0-9a-f]{16}; sending it the referee's board/);
  const played = await shooterNow.next(["rest", "refused"]);
  if (played.type === "rest") assert.equal(played.payload.rest.turn, mine.rest.turn + 1);
  else assert.match(played.payload.reason, /stands on a disc/);
  await Promise.all([pair.a.leave(), pair.b.leave()]);
});

test("a shot the referee cannot play is refused with the referee's reason and the turn stays", async () => {
  const pair = await seatedPair(srv.url, 1);
  let rest = pair.start.rest;
  // Play on until a piece lies on the shooter's base line, then place the striker on it.
  for (let i = 0; i < 60; i++) {
    const me = rest.next === "white" ? pair.white : pair.black;
    const baseY = rest.next === "white" ? -1.26 : 1.26;
    const onLine = Object.entries(rest.pieces).find(
      ([name, at]) => at && name !== "Striker" && Math.abs(at[1] - baseY) < 0.05 && Math.abs(at[0]) < 1.1,
    );
    if (onLine) {
      me.send("shot", { turn: rest.turn, x: onLine[1][0], dx: 0, dy: -baseY, power: 10, fine: 0 });
      const refused = await me.next("refused");
      assert.match(refused.reason, /stands on a disc/);
      await srv.logged(/referee refused shot \d+ of (white|black): the striker stands on a disc/);
      // Nothing moved: the same player shoots the same turn from elsewhere.
      assert.equal(pair.a.received("rest").length, i);
      const x = onLine[1][0] > 0 ? onLine[1][0] - 0.5 : onLine[1][0] + 0.5;
      me.send("shot", { turn: rest.turn, x, dx: 0, dy: -baseY, power: 10, fine: 0 });
      const after = await me.next(["rest", "refused"]);
      if (after.type === "rest") assert.equal(after.payload.rest.turn, rest.turn + 1);
      else assert.match(after.payload.reason, /stands on a disc/);
      await Promise.all([pair.a.leave(), pair.b.leave()]);
      return;
    }
    me.send("shot", { turn: rest.turn, x: 0, dx: (i % 5) - 2, dy: -baseY, power: 29, fine: 0 });
    const got = await me.next(["rest", "refused"]);
    if (got.type === "refused") {
      // The middle of the base line itself was covered.
      assert.match(got.payload.reason, /stands on a disc/);
      await Promise.all([pair.a.leave(), pair.b.leave()]);
      return;
    }
    await (me === pair.a ? pair.b : pair.a).next("rest"); // both devices take every rest state
    rest = got.payload.rest;
    if (rest.result) break;
  }
  assert.fail("no piece came to rest on a base line");
});
