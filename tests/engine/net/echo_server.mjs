// The game server the network link's tests talk to: one room, "echo", matched by the "table" option.
// Usage: node echo_server.mjs [port]   (0 or none: a free port; prints "listening PORT" when ready)
import { Room, Server } from "@colyseus/core";
import { WebSocketTransport } from "@colyseus/ws-transport";
import WebSocket from "ws";

// The room's reconnection checks the global WebSocket, which Node has only from version 22 on.
globalThis.WebSocket ??= WebSocket;

// Frames no well-behaved server sends, one WebSocket message each, for the link's bad-data checks.
const malformed = [
  [],                                  // empty
  [99],                                // unknown code
  [13],                                // a message without a type
  [13, 0xdb, 0xff, 0xff, 0xff, 0xff],  // a type claiming 4 GiB
  [13, 0xa3, 0x61],                    // a type cut short
  [13, 0xa1, 0x61, 0xdd, 0xff, 0xff, 0xff, 0xff], // a payload array claiming four billion items
  [13, 0xa1, 0x61, 0x92, 0x01],        // a payload cut short
  [13, 0xa1, 0x61, 0xc1],              // a byte msgpack never uses
  [13, 0xa1, 0x61, 0x01, 0x02],        // bytes after the payload
  [10, 0x05, 0x61],                    // a join frame cut short
  [11],                                // an error frame without a code
  [0x8d, 0x01],                        // a timed frame shorter than its stamp
];

class EchoRoom extends Room {
  onCreate(options) {
    this.grace = typeof options.grace === "number" ? options.grace : 20;
    this.noReturn = new Set();
    this.onMessage("*", (client, type, message) => {
      switch (type) {
        case "echo": client.send("echo", message); break;
        case "shout": this.broadcast("shout", { from: client.sessionId, message }, { except: client }); break;
        case "drop": client.ref.terminate(); break;
        case "drop_for_good": this.noReturn.add(client.sessionId); client.ref.terminate(); break;
        case "kick": client.leave(4000); break;
        case "malformed":
          for (const frame of malformed) client.raw(Buffer.from(frame));
          client.send("after", { count: malformed.length });
          break;
        case "huge": client.send("huge", "x".repeat(message)); break;
        default: client.send("unknown", { type });
      }
    });
  }
  onJoin(client, options) {
    if (options.refuse) throw new Error("the fixture refuses this join");
    client.send("welcome", { options, sessionId: client.sessionId });
  }
  onDrop(client) {
    if (this.noReturn.has(client.sessionId)) return;
    return this.allowReconnection(client, this.grace);
  }
  onReconnect(client) {
    client.send("back", { sessionId: client.sessionId });
  }
  onLeave(client) {
    this.broadcast("left", { sessionId: client.sessionId });
  }
}

const transport = new WebSocketTransport();
const server = new Server({ transport, greet: false, gracefullyShutdown: false });
server.define("echo", EchoRoom).filterBy(["table"]);
await server.listen(Number(process.argv[2] ?? 0), "127.0.0.1");
process.stdout.write(`listening ${transport.server.address().port}\n`);
// The test that started this server ends it; standard input closing ends it too.
process.stdin.on("end", () => process.exit(0));
process.stdin.resume();
