// Checks of everything a client sends. Each check returns undefined when the value is sound, else the
// reason it is refused, in words a player's device can log.

/// The striker's reach along its base line, and the strongest shot a finger fires (the game's own limits).
export const PLACEMENT_REACH = 1.15;
export const MAX_POWER = 29;
/// Steady aim's fine turn: steps of a quarter degree, at most this many either way.
export const MAX_FINE_STEPS = 20;
export const MAX_NAME_LENGTH = 16;
/// The largest message the room reads, as JSON text; a shot is well under 200 bytes.
export const MAX_MESSAGE_BYTES = 256;

const SHOT_FIELDS = ["turn", "x", "dx", "dy", "power", "fine"];

function isPlainObject(v) {
  return v !== null && typeof v === "object" && !Array.isArray(v) && !(v instanceof Uint8Array);
}

function messageSize(v) {
  try {
    return Buffer.byteLength(JSON.stringify(v) ?? "");
  } catch {
    return Infinity;
  }
}

/// A name: 1 to 16 characters, none of them a control, format, private-use, unassigned or separator
/// character other than the plain space.
export function checkName(name) {
  if (typeof name !== "string") return "the name is not text";
  const chars = [...name];
  if (chars.length < 1 || chars.length > MAX_NAME_LENGTH) return `the name must be 1 to ${MAX_NAME_LENGTH} characters`;
  if (/[\p{C}\p{Zl}\p{Zp}]/u.test(name) || /[^\S ]/u.test(name))
    return "the name holds a character that is not printable";
  if (name.trim() !== name || name.trim() === "") return "the name may not start or end with a space";
  return undefined;
}

export function checkStake(level, table) {
  if (!Number.isInteger(level) || level < 0 || level >= table.length)
    return `the stake must be a level from 0 to ${table.length - 1}`;
  return undefined;
}

/// The join options: { stake, name }, nothing else.
export function checkJoinOptions(options, table) {
  if (!isPlainObject(options)) return "the join options are not an object";
  if (messageSize(options) > MAX_MESSAGE_BYTES) return "the join options are too long";
  for (const key of Object.keys(options))
    if (key !== "stake" && key !== "name") return `unknown join option "${String(key).slice(0, 40)}"`;
  return checkStake(options.stake, table) ?? checkName(options.name);
}

function finite(msg, key) {
  const v = msg[key];
  if (typeof v !== "number") return `"${key}" is not a number`;
  if (!Number.isFinite(v)) return `"${key}" is not finite`;
  return undefined;
}

/// A shot: { turn, x, dx, dy, power, fine }, in world units, nothing else; `expectedTurn` is the number
/// the room waits for.
export function checkShot(msg, expectedTurn) {
  if (!isPlainObject(msg)) return "a shot must be an object";
  if (messageSize(msg) > MAX_MESSAGE_BYTES) return "the shot message is too long";
  for (const key of Object.keys(msg))
    if (!SHOT_FIELDS.includes(key)) return `unknown field "${String(key).slice(0, 40)}"`;
  for (const key of SHOT_FIELDS) if (!(key in msg)) return `missing field "${key}"`;
  for (const key of SHOT_FIELDS) {
    const bad = finite(msg, key);
    if (bad) return bad;
  }
  if (!Number.isInteger(msg.turn)) return '"turn" is not a whole number';
  if (msg.turn !== expectedTurn) return `turn ${msg.turn} is out of turn (expected ${expectedTurn})`;
  if (Math.abs(msg.x) > PLACEMENT_REACH) return `"x" is off the base line (-${PLACEMENT_REACH}..${PLACEMENT_REACH})`;
  if (Math.abs(msg.dx) > 3e38 || Math.abs(msg.dy) > 3e38) return "the direction does not fit a float";
  const length = Math.hypot(msg.dx, msg.dy);
  if (!(length > 1e-6 && length < 1e6)) return "the direction (dx, dy) has no usable length";
  if (!(msg.power > 0 && msg.power <= MAX_POWER)) return `"power" must be above 0 and at most ${MAX_POWER}`;
  if (!Number.isInteger(msg.fine) || Math.abs(msg.fine) > MAX_FINE_STEPS)
    return `"fine" must be a whole number of steps from -${MAX_FINE_STEPS} to ${MAX_FINE_STEPS}`;
  return undefined;
}
