// Makes the web app's icons (web/app/icons/) from the game's icon as the desktop build renders it
// (tools/icon: <build>/assets/icons/hicolor/512x512/apps/ondelle.png): 512 px as it is, and the
// sizes browsers ask for that the desktop set lacks (192 for the manifest, 180 for the home-screen
// icon of phones that do not read it), filtered down by area averaging.
//   node web/app/make-icons.mjs [build/asan]
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const build = path.resolve(ROOT, process.argv[2] || 'build/asan');
const source = path.join(build, 'assets/icons/hicolor/512x512/apps/ondelle.png');
const OUT = path.join(ROOT, 'web/app/icons');

function decode(buf) {
  let pos = 8;
  let width, height, type;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos);
    const kind = buf.toString('ascii', pos + 4, pos + 8);
    const data = buf.subarray(pos + 8, pos + 8 + len);
    if (kind === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      if (data[8] !== 8 || data[12] !== 0) throw new Error('only 8-bit non-interlaced PNGs');
      type = data[9];
    } else if (kind === 'IDAT') idat.push(data);
    pos += 12 + len;
  }
  const channels = { 2: 3, 6: 4 }[type];
  if (!channels) throw new Error(`unsupported PNG colour type ${type}`);
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const rgba = Buffer.alloc(width * height * 4);
  let prev = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const cur = Buffer.alloc(stride);
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? cur[i - channels] : 0;
      const b = prev[i];
      const c = i >= channels ? prev[i - channels] : 0;
      const p = a + b - c;
      const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const v = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      cur[i] = (line[i] + v) & 0xff;
    }
    for (let x = 0; x < width; x++) {
      for (let k = 0; k < 4; k++) rgba[(y * width + x) * 4 + k] = k < channels ? cur[x * channels + k] : 255;
    }
    prev = cur;
  }
  return { width, height, rgba };
}

// Each output pixel is the average of the source area it covers (fractional edges weighted).
function downscale(img, size) {
  const out = Buffer.alloc(size * size * 4);
  const scale = img.width / size;
  for (let oy = 0; oy < size; oy++) {
    for (let ox = 0; ox < size; ox++) {
      const acc = [0, 0, 0, 0];
      let total = 0;
      const x0 = ox * scale, x1 = x0 + scale, y0 = oy * scale, y1 = y0 + scale;
      for (let y = Math.floor(y0); y < Math.ceil(y1); y++) {
        const wy = Math.min(y + 1, y1) - Math.max(y, y0);
        for (let x = Math.floor(x0); x < Math.ceil(x1); x++) {
          const w = wy * (Math.min(x + 1, x1) - Math.max(x, x0));
          for (let k = 0; k < 4; k++) acc[k] += w * img.rgba[(y * img.width + x) * 4 + k];
          total += w;
        }
      }
      for (let k = 0; k < 4; k++) out[(oy * size + ox) * 4 + k] = Math.round(acc[k] / total);
    }
  }
  return { width: size, height: size, rgba: out };
}

const CRC = new Int32Array(256).map((_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c;
});
function crc32(buf) {
  let c = -1;
  for (const b of buf) c = CRC[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ -1) >>> 0;
}
function chunk(kind, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(kind, 4, 'ascii');
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, crc]);
}
function encode(img) {
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(img.width, 0);
  ihdr.writeUInt32BE(img.height, 4);
  ihdr[8] = 8;
  ihdr[9] = 6;
  const stride = img.width * 4;
  const raw = Buffer.alloc((stride + 1) * img.height);
  for (let y = 0; y < img.height; y++) img.rgba.copy(raw, y * (stride + 1) + 1, y * stride, (y + 1) * stride);
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', ihdr),
    chunk('IDAT', zlib.deflateSync(raw, { level: 9 })),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

if (!fs.existsSync(source)) {
  console.error(`${source} is missing: build the desktop game first (its icon target)`);
  process.exit(1);
}
const icon = decode(fs.readFileSync(source));
fs.mkdirSync(OUT, { recursive: true });
fs.copyFileSync(source, path.join(OUT, 'icon-512.png'));
for (const size of [192, 180]) fs.writeFileSync(path.join(OUT, `icon-${size}.png`), encode(downscale(icon, size)));
console.log(`icons from ${path.relative(ROOT, source)} in ${path.relative(ROOT, OUT)}`);
