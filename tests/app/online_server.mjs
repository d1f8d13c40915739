// The real game server for the online match tests, on a free loopback port with a short hold of a
// dropped player. Usage: node online_server.mjs HOLD_SECONDS (prints "listening PORT" when ready).
import { startServer } from "../../server/src/app.js";

const hold = Number(process.argv[2] ?? "20");
const { port } = await startServer({ port: 0, holdSeconds: hold, log: (line) => console.error(line) });
console.log(`listening ${port}`);
process.stdin.on("end", () => process.exit(0));
process.stdin.resume();
