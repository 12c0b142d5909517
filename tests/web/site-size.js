// The first download of the browser build, as a server sends it: every file of the site
// (the page, the script, the WebAssembly, the data, the manifest, the icons and the service
// worker). The page needs HTTPS for its service worker, and every browser that runs it takes
// brotli over HTTPS, so the budget holds for the files brotli-compressed at the quality a
// server precompresses with; gzip's figure (what a server without brotli sends) is printed
// beside it. A file that compression would not make smaller (a PNG) goes as it is.
//
//   node site-size.js SITE-FOLDER BUDGET-BYTES
"use strict";

const fs = require("fs");
const path = require("path");
const zlib = require("zlib");

const [site, budgetText] = process.argv.slice(2);
const budget = Number(budgetText);
if (!site || !(budget > 0)) {
  console.error("usage: node site-size.js SITE-FOLDER BUDGET-BYTES");
  process.exit(2);
}

const kib = (n) => `${(n / 1024).toFixed(1)} KiB`.padStart(11);
const brotli = (bytes) => zlib.brotliCompressSync(bytes, {
  params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
}).length;
const files = fs.readdirSync(site).filter((f) => fs.statSync(path.join(site, f)).isFile()).sort();
if (!files.includes("glissade.wasm") || !files.includes("index.html")) {
  console.error(`${site} holds no built page`);
  process.exit(2);
}
let sent = 0;
let gzipped = 0;
console.log(`${"file".padEnd(24)} ${"as built".padStart(11)} ${"gzip".padStart(11)} ${"brotli".padStart(11)}`);
for (const file of files) {
  const bytes = fs.readFileSync(path.join(site, file));
  const gz = Math.min(bytes.length, zlib.gzipSync(bytes, { level: 9 }).length);
  const br = Math.min(bytes.length, brotli(bytes));
  gzipped += gz;
  sent += br;
  console.log(`${file.padEnd(24)} ${kib(bytes.length)} ${kib(gz)} ${kib(br)}`);
}
console.log(`the first download: ${kib(sent).trim()} (${sent} bytes) brotli, ${kib(gzipped).trim()} ` +
  `(${gzipped} bytes) gzip; the budget ${budget} bytes`);
if (sent > budget) {
  console.error(`over the budget by ${sent - budget} bytes`);
  process.exit(1);
}
