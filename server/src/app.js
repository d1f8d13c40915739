// The game server: Colyseus over WebSockets, in one process with its in-memory presence and driver, or as
// one of several processes sharing a Redis for presence, matchmaking and the records of their matches.
import { LocalDriver, LocalPresence, Server } from "@colyseus/core";
import { RedisDriver } from "@colyseus/redis-driver";
import { RedisPresence } from "@colyseus/redis-presence";
import { WebSocketTransport } from "@colyseus/ws-transport";
import { WebSocket } from "ws";
import { carromRoom } from "./CarromRoom.js";
import { MatchRecords } from "./matchRecords.js";
import { defaultRefereeBinary, refereeBinaryProblem } from "./referee.js";

// The framework's reconnection checks a socket's state against the global WebSocket's constants, which
// Node.js has only from version 22 on; without it, no dropped player could ever come back.
globalThis.WebSocket ??= WebSocket;

/// Starts listening on `host`:`port` (0 picks a free port; `server.port` tells which). `binary` is the
/// game that referees; `turnSeconds`, `holdSeconds` and `seatSeconds` shorten the clocks for tests.
/// With `redis` (a redis:// URL) the process joins the others on that Redis: `port` must then be a real
/// port, and `publicAddress` (by default `host`:`port`) is where clients reach the rooms it holds.
export async function startServer({
  port = 2567,
  host = "127.0.0.1",
  redis,
  publicAddress,
  binary = defaultRefereeBinary(),
  log = (line) => console.log(line),
  turnSeconds,
  holdSeconds,
  seatSeconds,
} = {}) {
  const problem = refereeBinaryProblem(binary);
  if (problem) throw new Error(problem);
  if (redis && !port) throw new Error("a server sharing a Redis needs a port of its own (not 0)");
  const presence = redis ? new RedisPresence(redis) : new LocalPresence();
  // Only processes that share a Redis keep records: one alone holds every match it could end.
  const records = redis ? new MatchRecords(presence, log) : undefined;
  const server = new Server({
    // A shot is a few dozen bytes; the framework's 4 KiB frame limit stands.
    transport: new WebSocketTransport({ maxPayload: 4096 }),
    presence,
    driver: redis ? new RedisDriver(redis) : new LocalDriver(),
    publicAddress: redis ? (publicAddress ?? `${host}:${port}`) : undefined,
    greet: false,
    gracefullyShutdown: false,
    express: records && ((app) => matchRoute(app, records)),
  });
  const room = carromRoom({ binary, log, turnSeconds, holdSeconds, seatSeconds, records });
  server.define("carrom", room).filterBy(["stake"]);
  await server.listen(port, host);
  if (records) {
    records.startSweeping();
    server.onBeforeShutdown(() => records.stop());
  }
  const address = server.transport.server?.address();
  return { server, port: typeof address === "object" && address ? address.port : port, host };
}

/// `GET /matches/:roomId` on any process: how a match stands, for a player whose connection went with
/// the process that held it.
function matchRoute(app, records) {
  app.get("/matches/:roomId", async (req, res) => {
    try {
      const record = /^[\w-]{1,40}$/.test(req.params.roomId) ? await records.read(req.params.roomId) : undefined;
      if (record) res.json(record);
      else res.status(404).json({ error: "no such match" });
    } catch (err) {
      res.status(503).json({ error: `the match records cannot be read: ${err.message}` });
    }
  });
}
