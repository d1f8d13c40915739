// One `flickboard --referee` process: the game's own rules for one match, fed one JSON line an input and
// answering one JSON line each, in order.
import { spawn } from "node:child_process";
import { existsSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import readline from "node:readline";

const here = path.dirname(fileURLToPath(import.meta.url));

/// The game binary: $FLICKBOARD_BIN, else the build folder of the source tree this server lives in.
export function defaultRefereeBinary() {
  return process.env.FLICKBOARD_BIN || path.resolve(here, "../../build/src/flickboard");
}

export function refereeBinaryProblem(binary) {
  if (existsSync(binary)) return undefined;
  return `the game binary ${binary} is missing (build the game, or set FLICKBOARD_BIN)`;
}

/// How long one answer may take: a shot is played out in milliseconds, a timed-out turn in well under a
/// second; far past that the process is taken for hung.
const ANSWER_TIMEOUT_MS = 15000;

const STOP_GRACE_MS = 2000;

export class Referee {
  /// `log(line)` receives the process's standard error and its life cycle, one line at a time.
  constructor(binary, log) {
    this.binary = binary;
    this.log = log;
    this.pending = [];
    this.exited = false;
    this.child = spawn(binary, ["--referee"], { stdio: ["pipe", "pipe", "pipe"] });
    this.pid = this.child.pid;
    this.exitedPromise = new Promise((resolve) => {
      this.child.once("close", resolve);
      this.child.once("error", resolve);
    });
    this.log(`referee ${this.pid ?? "?"} started`);
    readline.createInterface({ input: this.child.stdout }).on("line", (line) => this.#answer(line));
    const errors = readline.createInterface({ input: this.child.stderr });
    errors.on("line", (line) => this.log(`referee ${this.pid}: ${line}`));
    this.child.on("error", (err) => this.#gone(`cannot run: ${err.message}`));
    this.child.on("close", (code, signal) => this.#gone(`ended (${signal ?? `exit ${code}`})`));
    this.child.stdin.on("error", () => {}); // a write after the process went is reported by "close"
  }

  get alive() {
    return !this.exited;
  }

  /// Sends one input and resolves with the referee's answer (an object; {type: "error"} for a refusal).
  /// Rejects when the process is gone or does not answer in time.
  send(input) {
    if (this.exited) return Promise.reject(new Error("the referee is not running"));
    return new Promise((resolve, reject) => {
      const entry = { resolve, reject };
      entry.timer = setTimeout(() => {
        this.log(`referee ${this.pid} did not answer within ${ANSWER_TIMEOUT_MS} ms; ending it`);
        this.stop();
      }, ANSWER_TIMEOUT_MS);
      this.pending.push(entry);
      this.child.stdin.write(JSON.stringify(input) + "\n");
    });
  }

  /// Ends the process (the match is over or the room goes): the end of its input ends it, and one that
  /// is still there after STOP_GRACE_MS is killed. Resolves once it has exited.
  stop() {
    if (!this.exited) {
      this.child.stdin.end();
      setTimeout(() => {
        if (!this.exited) this.child.kill("SIGKILL");
      }, STOP_GRACE_MS).unref();
    }
    return this.exitedPromise;
  }

  #answer(line) {
    const entry = this.pending.shift();
    if (!entry) {
      this.log(`referee ${this.pid}: unexpected line ${line.slice(0, 200)}`);
      return;
    }
    clearTimeout(entry.timer);
    try {
      entry.resolve(JSON.parse(line));
    } catch {
      entry.reject(new Error(`the referee wrote a line that is not JSON: ${line.slice(0, 200)}`));
    }
  }

  #gone(why) {
    if (this.exited) return;
    this.exited = true;
    this.log(`referee ${this.pid ?? "?"} ${why}`);
    for (const entry of this.pending.splice(0)) {
      clearTimeout(entry.timer);
      entry.reject(new Error(`the referee ${why}`));
    }
  }
}
