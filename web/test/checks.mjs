// What the browser tests share: the phone they play on and a tally of checks printed as they go.

// The game's screen is 1080 logical pixels high, origin bottom left; its width follows the page.
export const gameScreenHeight = 1080;

let failures = 0;
export function check(ok, what) {
  console.log((ok ? 'ok   ' : 'FAIL ') + what);
  if (!ok) failures++;
  return ok;
}

// Prints the tally under the test's name and ends the process with its verdict.
export function finish(name) {
  console.log(failures ? `${name}: ${failures} failed` : `${name}: all passed`);
  process.exit(failures ? 1 : 0);
}
