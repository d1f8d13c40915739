// The game server: Colyseus over WebSockets in one process, with its in-memory presence and driver.
import { LocalDriver, LocalPresence, Server } from "@colyseus/core";
import { WebSocketTransport } from "@colyseus/ws-transport";
import { WebSocket } from "ws";
import { carromRoom } from "./CarromRoom.js";
import { defaultRefereeBinary, refereeBinaryProblem } from "./referee.js";

// The framework's reconnection checks a socket's state against the global WebSocket's constants, which
// Node.js has only from version 22 on; without it, no dropped player could ever come back.
globalThis.WebSocket ??= WebSocket;

/// Starts listening on `host`:`port` (0 picks a free port; `server.port` tells which). `binary` is the
/// game that referees; `turnSeconds`, `holdSeconds` and `seatSeconds` shorten the clocks for tests.
export async function startServer({
  port = 2567,
  host = "127.0.0.1",
  binary = defaultRefereeBinary(),
  log = (line) => console.log(line),
  turnSeconds,
  holdSeconds,
  seatSeconds,
} = {}) {
  const problem = refereeBinaryProblem(binary);
  if (problem) throw new Error(problem);
  const server = new Server({
    // A shot is a few dozen bytes; the framework's 4 KiB frame limit stands.
    transport: new WebSocketTransport({ maxPayload: 4096 }),
    presence: new LocalPresence(),
    driver: new LocalDriver(),
    greet: false,
    gracefullyShutdown: false,
  });
  server.define("carrom", carromRoom({ binary, log, turnSeconds, holdSeconds, seatSeconds })).filterBy(["stake"]);
  await server.listen(port, host);
  const address = server.transport.server?.address();
  return { server, port: typeof address === "object" && address ? address.port : port, host };
}
