// Prints the machine-readable copyright paragraphs of the npm packages that the UI build puts
// into the executable (every package package-lock.json needs outside development): who holds each
// one's copyright and its licence, then each licence's text once. The minified build keeps none of
// their notices, so the package's copyright file carries them.
//   node scripts/npm-copyright.mjs >>copyright
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';

// Debian ships these texts; the copyright file points at them instead of repeating them.
const commonLicenses = new Set(['Apache-2.0']);

const lock = JSON.parse(readFileSync('package-lock.json', 'utf8'));
const packages = Object.entries(lock.packages)
  .filter(([path, entry]) => path && !entry.dev && !path.includes('node_modules/@types/'))
  .map(([path, entry]) => ({ path, name: path.replace(/^.*node_modules\//, ''), license: entry.license }));

function licenseText(dir) {
  const file = readdirSync(dir).find((name) => /^licen[cs]e(\.md|\.txt)?$/i.test(name));
  return file ? readFileSync(join(dir, file), 'utf8') : undefined;
}

const isCopyrightLine = (line) => /^\s*copyright\s+(\(c\)|©|\d)/i.test(line);

function holders(path) {
  const lines = (licenseText(path) ?? '').split('\n').filter(isCopyrightLine);
  if (lines.length) return lines.map((line) => line.trim().replace(/^copyright\s*(\(c\)|©)?\s*/i, ''));
  const { author } = JSON.parse(readFileSync(join(path, 'package.json'), 'utf8'));
  return [typeof author === 'string' ? author : (author?.name ?? `the authors of ${path}`)];
}

// A paragraph's continuation lines start with a space, and an empty line is written " .".
const continuation = (text) =>
  text
    .trim()
    .split('\n')
    .map((line) => (line.trim() ? ` ${line.trimEnd()}` : ' .'))
    .join('\n');

const paragraphs = [];
const licenseOf = new Map();
for (const { path, name, license } of packages) {
  if (!existsSync(path)) throw new Error(`${path} is missing: run npm ci`);
  if (!license) throw new Error(`${name} names no licence in package-lock.json`);
  paragraphs.push(`Files: ${path}/*\nCopyright:\n${continuation(holders(path).join('\n'))}\nLicense: ${license}`);
  if (!licenseOf.has(license)) licenseOf.set(license, path);
}

for (const [license, path] of licenseOf) {
  if (commonLicenses.has(license)) {
    paragraphs.push(`License: ${license}\n On Debian systems, its text is in /usr/share/common-licenses/${license}.`);
    continue;
  }
  // The text without its title and copyright lines, which the packages' paragraphs name.
  const body = licenseText(path)
    .split('\n')
    .filter((line) => !isCopyrightLine(line) && !/^\s*(the\s+)?\S+\s+license(\s+\(\S+\))?\s*$/i.test(line))
    .join('\n');
  paragraphs.push(`License: ${license}\n${continuation(body)}`);
}

process.stdout.write(`\n${paragraphs.join('\n\n')}\n`);
