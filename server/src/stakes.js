// The carrom tables a player picks before a match: entry fee and prize in coins, by stake level. The same
// table stands in the game's location carousel; the referee answers every match start with the fee and
// prize it knows for the level, and the room takes the referee's numbers where the two ever differ.
export const STAKES = Object.freeze([
  Object.freeze({ level: 0, name: "Sunny Beach Club", fee: 150, prize: 300 }),
  Object.freeze({ level: 1, name: "City Cafe", fee: 250, prize: 500 }),
  Object.freeze({ level: 2, name: "Palace Hall", fee: 500, prize: 1000 }),
  Object.freeze({ level: 3, name: "Royal Arena", fee: 1000, prize: 2000 }),
  Object.freeze({ level: 4, name: "Grand Masters", fee: 2500, prize: 5000 }),
]);

export function stakeAt(level) {
  return Number.isInteger(level) && level >= 0 && level < STAKES.length ? STAKES[level] : undefined;
}
