// Desktop and browser dumps of one seeded run must be the same game. What may differ is named here, once.
/** Every place where `a` and `b` differ: [{path: ['scene', 'balls', 0, 'x'], a, b}]. */
export function differences(a, b, path = [], found = []) {
  if (a === b) return found;
  const bothObjects = a !== null && b !== null && typeof a === 'object' && typeof b === 'object';
  if (!bothObjects || Array.isArray(a) !== Array.isArray(b)) {
    found.push({ path, a, b });
    return found;
  }
  if (Array.isArray(a) && a.length !== b.length) {
    found.push({ path: [...path, 'length'], a: a.length, b: b.length });
  }
  const keys = new Set([...Object.keys(a), ...Object.keys(b)]);
  for (const key of keys) {
    const index = Array.isArray(a) ? Number(key) : key;
    if (Array.isArray(a) && (index >= a.length || index >= b.length)) continue;
    differences(a[key], b[key], [...path, index], found);
  }
  return found;
}

// Lines each host writes to the game's log about its own doings (the desktop's ranking, its notices, its
// waits); the page's host tells the browser's console instead. Not the game's.
const hostLogLine = /^(host: |leaderboard: |share -?\d+$|rewarded advertisement \d+: |notice: )/;

/** The dump as it is compared: each data folder's path written as "DATA" (a log line or a host call naming
    a file in it), and the hosts' own log lines left out. */
export function comparable(dump, dataFolder) {
  const trimmed = dataFolder.replace(/\/+$/, '');
  const copy = JSON.parse(JSON.stringify(dump).split(trimmed).join('DATA'));
  if (Array.isArray(copy.log)) copy.log = copy.log.filter((line) => !hostLogLine.test(String(line)));
  return copy;
}

const isLabel = (node) => node && typeof node.type === 'string' && node.type.startsWith('Label');

/** What else may differ between the desktop and the browser, and why: each rule `allows(difference,
    desktopDump)`. */
export const allowedDifferences = [
  {
    why: "a label's size: the browser's Canvas 2D metrics, not SDL2_ttf's, give the text's box",
    allows: ({ path }, dump) => path[0] === 'nodes' && ['w', 'h'].includes(path[2]) && isLabel(dump.nodes[path[1]]),
  },
  {
    why: "the share's request number is the clock's milliseconds",
    allows: ({ path }, dump) => path[0] === 'host' && path[2] === 'args' && path[3] === 2 &&
      dump.host[path[1]]?.method === 'showShareView',
  },
];

/** The differences of two comparable dumps that the allow-list does not excuse. */
export function unexplained(desktop, page) {
  return differences(desktop, page).filter((d) => !allowedDifferences.some((rule) => rule.allows(d, desktop)));
}

export function describe(list, limit = 20) {
  return list.slice(0, limit).map(({ path, a, b }) =>
    `${path.join('.')}: desktop ${JSON.stringify(a)?.slice(0, 200)}, browser ${JSON.stringify(b)?.slice(0, 200)}`)
    .join('\n') + (list.length > limit ? `\n… and ${list.length - limit} more` : '');
}
