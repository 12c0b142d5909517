// The first download of the browser build, as a server sends it: every file of the site
// (the page, the script, the WebAssembly, the data, the manifest, the icons and the service
// worker), each gzipped where that makes it smaller (a server leaves PNG files as they
// are). Prints each file and the whole; fails when the whole is over the budget.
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

const kib = (n) => `${(n / 1024).toFixed(1)} KiB`;
let total = 0;
let grows = [];
const files = fs.readdirSync(site).filter((f) => fs.statSync(path.join(site, f)).isFile()).sort();
for (const file of files) {
  const bytes = fs.readFileSync(path.join(site, file));
  const gzipped = zlib.gzipSync(bytes, { level: 9 });
  const sent = Math.min(bytes.length, gzipped.length);
  // A file stored compressed already (PNG) gains nothing from a second compression.
  const twice = zlib.gzipSync(gzipped, { level: 9 }).length;
  if (twice < gzipped.length * 0.98)
    grows.push(`${file} shrinks again when gzipped twice (${gzipped.length} to ${twice} bytes)`);
  total += sent;
  console.log(`${file.padEnd(24)} ${kib(bytes.length).padStart(12)}  ${kib(gzipped.length).padStart(11)} gzipped` +
    `  ${kib(sent).padStart(11)} sent`);
}
console.log(`the first download: ${kib(total)} (${total} bytes) of a budget of ${kib(budget)} (${budget} bytes)`);
if (total > budget) {
  console.error(`over the budget by ${total - budget} bytes`);
  process.exit(1);
}
