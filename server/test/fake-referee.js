#!/usr/bin/env node
// A stand-in for `flickboard --referee` that starts matches and refuses every other line, as a referee
// whose board got stuck would.
import readline from "node:readline";

readline.createInterface({ input: process.stdin }).on("line", (line) => {
  const input = JSON.parse(line);
  const reply =
    input.type === "start"
      ? { type: "start", turn: 1, next: "white", pieces: {}, counts: {}, result: null, digest: "0000000000000000",
          stake: { level: input.stake, fee: 150, prize: 300 }, names: input.names, points: false }
      : { type: "error", line: 2, error: "the match cannot go on: a shot never came to rest" };
  process.stdout.write(JSON.stringify(reply) + "\n");
});
