// Runtime settings of the launcher, loaded before the page is drawn (as the
// real launcher loads its deployment settings).
window.__ORVANE_CONFIG__ = Object.freeze({ product: 'ORVANE 3D CAD', edition: '团队版', beta: true });
