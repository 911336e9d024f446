// Stages the web app into a built site folder: the manifest, the icons, the page's registration
// script, the game's own pages and the service worker, whose build name is a hash of every shell
// file (all of the site but the worker itself and the music), so that any change to the site makes
// a new worker and a new cache.
//   node web/app/stage.mjs SITE_DIR
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const APP = path.dirname(fileURLToPath(import.meta.url));
const site = process.argv[2];
if (!site || !fs.statSync(site, { throwIfNoEntry: false })?.isDirectory()) {
  console.error('usage: node web/app/stage.mjs SITE_DIR');
  process.exit(2);
}
const MEDIA = /\.(ogg|opus|mp3|m4a|wav)$/i;

fs.mkdirSync(path.join(site, 'icons'), { recursive: true });
for (const file of ['manifest.webmanifest', 'app.js']) fs.copyFileSync(path.join(APP, file), path.join(site, file));
for (const icon of fs.readdirSync(path.join(APP, 'icons'))) {
  fs.copyFileSync(path.join(APP, 'icons', icon), path.join(site, 'icons', icon));
}

// The game's own pages (privacy, licences), which links open beside the page (engine/device/web).
const pages = path.join(APP, '../../assets/pages');
fs.mkdirSync(path.join(site, 'pages'), { recursive: true });
for (const page of fs.readdirSync(pages)) fs.copyFileSync(path.join(pages, page), path.join(site, 'pages', page));

function walk(dir, rel = '') {
  return fs.readdirSync(dir, { withFileTypes: true }).flatMap((entry) => {
    const name = rel ? `${rel}/${entry.name}` : entry.name;
    return entry.isDirectory() ? walk(path.join(dir, entry.name), name) : [name];
  });
}
const shell = walk(site)
  .filter((file) => file !== 'sw.js' && !MEDIA.test(file))
  .sort();
const hash = crypto.createHash('sha256');
for (const file of shell) {
  hash.update(file + '\0');
  hash.update(fs.readFileSync(path.join(site, file)));
}
const build = hash.digest('hex').slice(0, 16);
const worker = fs
  .readFileSync(path.join(APP, 'sw.js'), 'utf8')
  .replace("'@BUILD@'", JSON.stringify(build))
  .replace("'@SHELL@'", JSON.stringify(shell));
fs.writeFileSync(path.join(site, 'sw.js'), worker);
console.log(`web app: build ${build}, ${shell.length} shell files`);
