// Waiting for things on a slow, shared machine: poll a condition until it
// holds, with a generous limit and a message that says what was awaited.

export const DEFAULT_TIMEOUT_MS = Number(process.env.ORVANE_E2E_TIMEOUT_MS || 60_000);

export const delay = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Calls `probe` (sync or async) until it returns a value other than
// undefined, null or false, and resolves with that value. Errors thrown by
// the probe count as "not yet"; the last one is quoted on timeout.
export async function waitFor(probe, { timeout = DEFAULT_TIMEOUT_MS, interval = 100, what = 'condition', detail } = {}) {
  const deadline = Date.now() + timeout;
  let lastError;
  for (;;) {
    try {
      const value = await probe();
      if (value !== undefined && value !== null && value !== false) return value;
    } catch (error) {
      lastError = error;
    }
    if (Date.now() >= deadline) {
      const extra = detail ? '\n' + (typeof detail === 'function' ? detail() : detail) : '';
      const cause = lastError ? `\nlast error: ${lastError.stack || lastError}` : '';
      throw new Error(`timed out after ${timeout} ms waiting for ${what}${cause}${extra}`);
    }
    await delay(interval);
  }
}

// Resolves when `promise` settles, or rejects after `timeout`.
export function withTimeout(promise, timeout, what) {
  let timer;
  return Promise.race([
    promise.finally(() => clearTimeout(timer)),
    new Promise((_, reject) => {
      timer = setTimeout(() => reject(new Error(`timed out after ${timeout} ms waiting for ${what}`)), timeout);
    }),
  ]);
}
