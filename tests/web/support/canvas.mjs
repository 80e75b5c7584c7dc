// The game's canvas read back as the page shows it, and two such pictures compared, whole or label by label.
import { framePointOf } from './page.mjs';

/** The canvas's pixels now: {width, height, data} with data RGBA rows, top row first. The drawing buffer
    is kept between frames, so this is the frame the page last presented. */
export async function readCanvas(page) {
  const { width, height, base64 } = await page.evaluate(() => {
    const source = document.getElementById('canvas');
    const copy = document.createElement('canvas');
    copy.width = source.width;
    copy.height = source.height;
    const context = copy.getContext('2d');
    context.drawImage(source, 0, 0);
    const bytes = context.getImageData(0, 0, copy.width, copy.height).data;
    let binary = '';
    for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return { width: copy.width, height: copy.height, base64: btoa(binary) };
  });
  return { width, height, data: Buffer.from(base64, 'base64') };
}

const whole = (picture) => ({ left: 0, top: 0, width: picture.width, height: picture.height });

/** The share of pixels that differ by more than `tolerance` in a channel between the box `boxA` of picture
    `a` and the box `boxB` (of the same size) of `b`; whole pictures of one size by default. */
export function differingShare(a, b, { boxA = whole(a), boxB = whole(b), tolerance = 8 } = {}) {
  if (boxA.width !== boxB.width || boxA.height !== boxB.height) return 1;
  let differing = 0;
  for (let y = 0; y < boxA.height; ++y) {
    for (let x = 0; x < boxA.width; ++x) {
      const i = ((boxA.top + y) * a.width + boxA.left + x) * 4;
      const j = ((boxB.top + y) * b.width + boxB.left + x) * 4;
      for (let c = 0; c < 3; ++c) {
        if (Math.abs(a.data[i + c] - b.data[j + c]) > tolerance) {
          ++differing;
          break;
        }
      }
    }
  }
  return differing / (boxA.width * boxA.height);
}

/** The visible labels with a text, each with its box in `picture`'s pixels (labels are centred on their
    position): {key, text, box}, the key telling one from another (the n-th label of a path and text). */
export function labelBoxes(dump, picture) {
  const labels = [];
  const seen = new Map();
  const { x: x0 } = framePointOf(dump, picture.width, picture.height, 0, 0);
  const { x: x1 } = framePointOf(dump, picture.width, picture.height, 1, 0);
  const scale = x1 - x0;
  for (const node of dump.nodes) {
    if (!node.visible || !node.text || !node.type.startsWith('Label') || node.w <= 0 || node.h <= 0) continue;
    const name = `${node.path} ${node.text}`;
    seen.set(name, (seen.get(name) ?? 0) + 1);
    const corner = framePointOf(dump, picture.width, picture.height, node.x - node.w / 2, node.y + node.h / 2);
    // The size from the label's alone, so that one label has one size wherever it stands.
    const box = { left: Math.round(corner.x), top: Math.round(corner.y), width: Math.round(node.w * scale),
                  height: Math.round(node.h * scale) };
    const inside = box.left >= 0 && box.top >= 0 && box.left + box.width <= picture.width &&
      box.top + box.height <= picture.height;
    if (inside && box.width > 0 && box.height > 0) labels.push({ key: `${name} #${seen.get(name)}`, text: node.text, box });
  }
  return labels;
}

/** How many distinct colours the picture holds, counted to 4 bits a channel: a blank frame has one. */
export function colourCount(picture) {
  const seen = new Set();
  for (let i = 0; i < picture.data.length; i += 4) {
    seen.add(((picture.data[i] >> 4) << 8) | ((picture.data[i + 1] >> 4) << 4) | (picture.data[i + 2] >> 4));
  }
  return seen.size;
}
