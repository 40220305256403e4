// Writes an Apple icon container (.icns) from PNG files: node pack-icns.mjs OUT TYPE=FILE...
// The container is the magic "icns" and the total length, then per image its four-letter type,
// its length including this 8-byte header, and the PNG bytes; all lengths big-endian.
import { readFileSync, writeFileSync } from 'node:fs';

const [out, ...entries] = process.argv.slice(2);
if (!out || entries.length === 0) {
  console.error('usage: node pack-icns.mjs OUT.icns TYPE=FILE.png...');
  process.exit(2);
}

const header = (type, length) => {
  const bytes = Buffer.alloc(8);
  bytes.write(type, 0, 4, 'latin1');
  bytes.writeUInt32BE(length, 4);
  return bytes;
};

const chunks = entries.map((entry) => {
  const [type, file] = entry.split('=');
  if (!/^[a-z0-9]{4}$/.test(type ?? '') || !file) throw new Error(`bad entry: ${entry}`);
  const png = readFileSync(file);
  return Buffer.concat([header(type, png.length + 8), png]);
});
const body = Buffer.concat(chunks);
writeFileSync(out, Buffer.concat([header('icns', body.length + 8), body]));
