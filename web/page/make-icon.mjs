// Draws the page's icon, our own: a shield with a lightning bolt on an evening sky.
//
//   node web/page/make-icon.mjs OUT.png SIZE
//
// Full bleed (the shield keeps inside the middle 80 %), so a launcher may cut it to any shape.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { encodePng } from '../png.mjs';

// Points in a 0..1 square, y down.
const shield = [];
for (let i = 0; i <= 24; ++i) {  // the top edge bows up a little
  const t = i / 24;
  shield.push([0.22 + 0.56 * t, 0.2 - 0.04 * Math.sin(Math.PI * t)]);
}
for (let i = 0; i <= 32; ++i) {  // the sides curve down to the point
  const t = i / 32;
  shield.push([0.78 - 0.28 * Math.pow(t, 1.6), 0.2 + 0.62 * Math.sin((Math.PI / 2) * t)]);
}
for (let i = 32; i >= 0; --i) {
  const t = i / 32;
  shield.push([0.22 + 0.28 * Math.pow(t, 1.6), 0.2 + 0.62 * Math.sin((Math.PI / 2) * t)]);
}
const inner = shield.map(([x, y]) => [0.5 + (x - 0.5) * 0.84, 0.5 + (y - 0.51) * 0.84]);
const bolt = [[0.55, 0.24], [0.36, 0.53], [0.48, 0.53], [0.42, 0.76], [0.65, 0.44], [0.52, 0.44], [0.6, 0.24]];

function inside(poly, x, y) {
  let hit = false;
  for (let i = 0, j = poly.length - 1; i < poly.length; j = i++) {
    const [xi, yi] = poly[i];
    const [xj, yj] = poly[j];
    if (yi > y !== yj > y && x < ((xj - xi) * (y - yi)) / (yj - yi) + xi) hit = !hit;
  }
  return hit;
}

function colourAt(x, y) {
  if (inside(bolt, x, y)) return [255, 214, 64];
  if (inside(inner, x, y)) return [200, 40, 48];
  if (inside(shield, x, y)) return [240, 240, 246];
  // Sky: deep blue at the top to a warm band low down.
  const t = Math.min(1, Math.max(0, y));
  return [Math.round(20 + 90 * t * t), Math.round(40 + 60 * t), Math.round(110 + 40 * t)];
}

export function drawIcon(size) {
  const rgba = Buffer.alloc(size * size * 4);
  const n = 4;  // samples a side, for smooth edges
  for (let py = 0; py < size; ++py) {
    for (let px = 0; px < size; ++px) {
      const sum = [0, 0, 0];
      for (let sy = 0; sy < n; ++sy) {
        for (let sx = 0; sx < n; ++sx) {
          const c = colourAt((px + (sx + 0.5) / n) / size, (py + (sy + 0.5) / n) / size);
          sum[0] += c[0];
          sum[1] += c[1];
          sum[2] += c[2];
        }
      }
      const at = (py * size + px) * 4;
      rgba[at] = Math.round(sum[0] / (n * n));
      rgba[at + 1] = Math.round(sum[1] / (n * n));
      rgba[at + 2] = Math.round(sum[2] / (n * n));
      rgba[at + 3] = 255;
    }
  }
  return encodePng(size, size, rgba);
}

const [out, size] = process.argv.slice(2);
if (process.argv[1] && fileURLToPath(import.meta.url) === path.resolve(process.argv[1])) {
  if (!out) {
    console.error('make-icon: usage: node web/page/make-icon.mjs OUT.png SIZE');
    process.exit(2);
  }
  const pixels = Number(size || 512);
  if (!Number.isInteger(pixels) || pixels < 16 || pixels > 1024) {
    console.error(`make-icon: SIZE must be 16..1024 pixels, not "${size}"`);
    process.exit(2);
  }
  fs.writeFileSync(out, drawIcon(pixels));
}
