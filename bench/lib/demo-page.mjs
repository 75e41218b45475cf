// The demo's pages as the real-program benchmarks serve them: the demo's
// route table with a small script added to the head of every page that
// reports the moment of its load event to the site (site.reports).
import { demoRoutes } from '../../demo/site.mjs';

const LOAD_REPORTER = '<script>addEventListener("load", function () { var at = Date.now(); '
  + 'fetch("/__report", { method: "POST", body: JSON.stringify({ bench: "load", at: at, href: location.href }) }); });</script>';

export function demoRoutesReportingLoad() {
  return demoRoutes({ head: LOAD_REPORTER });
}

// Resolves with the load report ({ at, href }) of `url` made after `since`.
export function waitForLoad(site, url, since, { timeout = 120_000 } = {}) {
  return site.waitForReport((r) => r.bench === 'load' && r.href === url && r._from.time >= since,
    { timeout, what: `the load event of ${url}` });
}
