import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { Player, playShot, seatedPair, seeded, sleep, testServer } from "./helpers.js";

function alive(pid) {
  try {
    process.kill(pid, 0);
    return true;
  } catch {
    return false;
  }
}

/// The pids of the referees started in the room of `roomId`, from the server's log.
function referees(srv, roomId) {
  const re = new RegExp(`^carrom ${roomId}: referee (\\d+) started$`);
  return srv.logs.map((l) => re.exec(l)).filter(Boolean).map((m) => Number(m[1]));
}

describe("the referee's life cycle", () => {
  let srv;
  before(async () => (srv = await testServer()));
  after(() => srv.stop());

  test("it starts with the match, decides the result and the payout, and ends with the match", async () => {
    const a = await Player.join(srv.url, { stake: 3, name: "Ann" });
    await sleep(100);
    assert.deepEqual(referees(srv, a.room.roomId), [], "no referee while a player waits alone");
    const b = await Player.join(srv.url, { stake: 3, name: "Ben" });
    const pair = { a, b };
    const start = await a.next("start");
    await b.next("start");
    pair.white = start.white.sessionId === a.sessionId ? a : b;
    pair.black = pair.white === a ? b : a;
    const [pid] = referees(srv, a.room.roomId);
    assert.ok(alive(pid));

    let rest = start.rest;
    const rnd = seeded(11);
    for (let shots = 0; !rest.result; shots++) {
      assert.ok(shots < 300, "the match ends");
      rest = await playShot(pair, rest, rnd);
    }
    const [resultA, resultB] = await Promise.all([a.next("result"), b.next("result")]);
    assert.deepEqual(resultA, resultB);
    // The winner is the referee's, and so the payout: the stake's prize to the winner, its fee from both.
    assert.equal(resultA.winner, rest.result.winner);
    assert.equal(resultA.winnerId, (rest.result.winner === "white" ? pair.white : pair.black).sessionId);
    assert.equal(resultA.prize, 2000);
    assert.equal(resultA.fee, 1000);
    assert.match(resultA.reason, /won on the board/);
    assert.deepEqual(resultA.rest, rest);
    await srv.logged(new RegExp(`referee ${pid} ended \\(exit 0\\)`));
    assert.ok(!alive(pid));
    // A shot after the result is refused.
    pair.white.send("shot", { turn: rest.turn, x: 0, dx: 0, dy: 1, power: 5, fine: 0 });
    assert.match((await pair.white.next("refused")).reason, /no match is being played/);
  });

  test("a player who leaves loses, and the referee ends", async () => {
    const pair = await seatedPair(srv.url, 0);
    const [pid] = referees(srv, pair.a.room.roomId);
    await pair.black.leave();
    const result = await pair.white.next("result");
    assert.equal(result.winner, "white");
    assert.equal(result.reason, "Ben left the match".replace("Ben", pair.start.black.name));
    await srv.logged(new RegExp(`referee ${pid} ended`));
    assert.ok(!alive(pid));
    // The finished room takes nobody: a newcomer of that stake is matched into a room of its own.
    const newcomer = await Player.join(srv.url, { stake: 0, name: "Cat" });
    assert.notEqual(newcomer.room.roomId, pair.white.room.roomId);
    await newcomer.leave();
  });

  test("a referee that dies is started again from the match's inputs and stands where the match stood", async () => {
    const pair = await seatedPair(srv.url, 1);
    const rnd = seeded(5);
    let rest = pair.start.rest;
    for (let i = 0; i < 3 && !rest.result; i++) rest = await playShot(pair, rest, rnd);
    const [first] = referees(srv, pair.a.room.roomId);
    process.kill(first, "SIGKILL");
    await srv.logged(new RegExp(`referee ${first} ended \\(SIGKILL\\)`));
    if (!rest.result) rest = await playShot(pair, rest, rnd);
    const all = referees(srv, pair.a.room.roomId);
    assert.equal(all.length, 2);
    assert.ok(alive(all[1]));
    await Promise.all([pair.a.leave(), pair.b.leave()]);
  });
});

describe("a player who drops", () => {
  let srv;
  before(async () => (srv = await testServer({ holdSeconds: 1.5 })));
  after(() => srv.stop());

  test("is held, and back in time the match goes on where it stood", async () => {
    const pair = await seatedPair(srv.url, 2);
    const rnd = seeded(2);
    let rest = await playShot(pair, pair.start.rest, rnd);
    pair.black.drop();
    const dropped = await pair.white.next("opponent_dropped");
    assert.deepEqual(dropped, { seat: "black", name: pair.start.black.name, seconds: 1.5 });
    // The empty seat is held for its player: a newcomer of that stake is given a room of its own.
    const newcomer = await Player.join(srv.url, { stake: 2, name: "Cat" });
    assert.notEqual(newcomer.room.roomId, pair.white.room.roomId);
    await newcomer.leave();
    await sleep(300);
    await pair.black.comeBack();
    const resumed = await pair.black.next("resume");
    assert.deepEqual(resumed.rest, rest);
    assert.deepEqual(await pair.white.next("opponent_back"), { seat: "black", name: pair.start.black.name });
    await sleep(1500); // past the hold: nothing ends the match now
    assert.equal(pair.white.received("result").length, 0);
    rest = await playShot(pair, rest, rnd);
    assert.equal(rest.turn, 3);
    await srv.logged(/came back/);
    await Promise.all([pair.a.leave(), pair.b.leave()]);
  });

  test("and is not back in time loses to the one who stayed, with the reason", async () => {
    const pair = await seatedPair(srv.url, 2);
    const [pid] = referees(srv, pair.a.room.roomId);
    pair.white.drop();
    await pair.black.next("opponent_dropped");
    const result = await pair.black.next("result", 4000);
    assert.equal(result.winner, "black");
    assert.equal(result.winnerId, pair.black.sessionId);
    assert.equal(result.reason, `${pair.start.white.name} did not come back within 1.5 s`);
    await srv.logged(new RegExp(`referee ${pid} ended`));
    await pair.black.leave();
  });
});

test("the server's turn clock passes the turn of a player who does not shoot", async () => {
  const srv = await testServer({ turnSeconds: 0.5 });
  try {
    const pair = await seatedPair(srv.url, 0);
    const first = pair.start.rest;
    const [a, b] = await Promise.all([pair.a.next("rest"), pair.b.next("rest")]);
    assert.deepEqual(a, b);
    assert.deepEqual(a.input, { type: "timeout", turn: 1 });
    assert.equal(a.by, first.next);
    assert.notEqual(a.rest.next, first.next);
    assert.equal(a.rest.turn, 2);
    await Promise.all([pair.a.leave(), pair.b.leave()]);
  } finally {
    await srv.stop();
  }
});

test("a match whose turn the referee cannot pass is abandoned with no result", async () => {
  const binary = new URL("./fake-referee.js", import.meta.url).pathname;
  const srv = await testServer({ turnSeconds: 0.3, binary });
  try {
    const pair = await seatedPair(srv.url, 0);
    const [a, b] = await Promise.all([pair.a.next("abandoned"), pair.b.next("abandoned")]);
    assert.deepEqual(a, b);
    assert.match(a.reason, /the referee could not pass the turn: the match cannot go on/);
    assert.equal(pair.a.received("result").length, 0);
    await srv.logged(/referee \d+ ended/);
  } finally {
    await srv.stop();
  }
});
