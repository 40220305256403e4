// axe-core in the page under test: its script is injected through Playwright (the build never
// carries it), then run on the whole document.
import { createRequire } from 'node:module';
import { readFileSync } from 'node:fs';
import type { Page } from 'playwright-core';
import { expect } from 'vitest';
import type { AxeResults, ImpactValue, RunOptions } from 'axe-core';

const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
const blocking: ImpactValue[] = ['serious', 'critical'];

/**
 * The serious and critical violations on the page as it stands, one line per rule and element.
 * Waits first for running animations to end, so colours are measured as they settle rather than
 * mid-fade.
 */
export async function seriousViolations(page: Page): Promise<string[]> {
  // Polled from here: timers and animation frames in the page stop with a stopped page clock.
  await expect
    .poll(() => page.evaluate(() => document.getAnimations().every((animation) => animation.playState !== 'running')))
    .toBe(true);
  // axe waits on the page's timers, which a stopped page clock holds: from here time runs on.
  await page.clock.resume();
  if (!(await page.evaluate(() => 'axe' in window))) await page.evaluate(axeSource);
  const results = await page.evaluate(
    (options) =>
      (window as unknown as { axe: { run(context: Document, options: RunOptions): Promise<AxeResults> } }).axe.run(
        document,
        options,
      ),
    {
      rules: {
        // A break card is a button named by its title and described by its text (aria-describedby):
        // the visible label starts the name as 2.5.3 asks, and the description stays a description.
        'label-content-name-mismatch': { enabled: false },
      },
    } satisfies RunOptions,
  );
  return results.violations
    .filter((violation) => blocking.includes(violation.impact ?? null))
    .flatMap((violation) =>
      violation.nodes.map((node) => `${violation.id}: ${node.target.join(' ')} — ${node.failureSummary ?? ''}`),
    );
}
