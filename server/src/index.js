// `node src/index.js [--port N] [--host ADDRESS] [--redis URL [--public-address HOST:PORT]]`: the Flickboard
// game server (scripts/server.sh starts it); with --redis, one of several processes sharing that Redis.
import { parseArgs } from "node:util";
import { startServer } from "./app.js";

let values;
try {
  ({ values } = parseArgs({
    options: {
      port: { type: "string", default: process.env.PORT ?? "2567" },
      host: { type: "string", default: "127.0.0.1" },
      referee: { type: "string" },
      redis: { type: "string" },
      "public-address": { type: "string" },
    },
  }));
} catch (err) {
  console.error(`flickboard-server: ${err.message}`);
  process.exit(2);
}
const port = Number(values.port);
if (!Number.isInteger(port) || port < 0 || port > 65535) {
  console.error(`flickboard-server: --port must be a port number, not ${values.port}`);
  process.exit(2);
}
try {
  const { server, host, port: bound } = await startServer({
    port,
    host: values.host,
    binary: values.referee,
    redis: values.redis,
    publicAddress: values["public-address"],
  });
  console.log(`flickboard-server: listening on ws://${host}:${bound}`);
  const stop = async () => {
    await server.gracefullyShutdown(false);
    process.exit(0);
  };
  process.once("SIGINT", stop);
  process.once("SIGTERM", stop);
} catch (err) {
  console.error(`flickboard-server: ${err.message}`);
  process.exit(1);
}
