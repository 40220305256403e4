import { describe, expect, it } from 'vitest';
import { applyDownloadEvent, noProgress, percentageOf, type DownloadEvent } from './downloadProgress';

describe('percentageOf', () => {
  it.each([
    [0, 200, 0],
    [1, 200, 1], // 0.5 % rounds up
    [29, 200, 15], // 14.5 %, which dividing first would make 14.4999…
    [1, 3, 33],
    [2, 3, 67],
    [199, 200, 100], // 99.5 %
    [200, 200, 100],
    [50, 0, 0], // size unknown
  ])('%d of %d bytes is %d per cent', (downloaded, contentLength, percentage) => {
    expect(percentageOf(downloaded, contentLength)).toBe(percentage);
  });
});

describe('applyDownloadEvent', () => {
  const run = (events: DownloadEvent[]) => {
    let progress = noProgress;
    return events.map((message) => (progress = applyDownloadEvent(progress, message)));
  };

  it('counts the pieces against the announced size and ends at 100 %', () => {
    expect(
      run([
        { event: 'Started', data: { contentLength: 200 } },
        { event: 'Progress', data: { chunkLength: 29 } },
        { event: 'Progress', data: { chunkLength: 171 } },
        { event: 'Finished' },
      ]),
    ).toEqual([
      { downloaded: 0, contentLength: 200, percentage: 0 },
      { downloaded: 29, contentLength: 200, percentage: 15 },
      { downloaded: 200, contentLength: 200, percentage: 100 },
      { downloaded: 200, contentLength: 200, percentage: 100 },
    ]);
  });

  it('stays at 0 % without a size until "Finished"', () => {
    expect(
      run([
        { event: 'Started', data: { contentLength: null } },
        { event: 'Progress', data: { chunkLength: 4096 } },
        { event: 'Finished' },
      ]),
    ).toEqual([
      { downloaded: 0, contentLength: 0, percentage: 0 },
      { downloaded: 4096, contentLength: 0, percentage: 0 },
      { downloaded: 4096, contentLength: 0, percentage: 100 },
    ]);
  });

  it('leaves the progress as it is for an event it does not know', () => {
    const progress = { downloaded: 10, contentLength: 20, percentage: 50 };
    expect(applyDownloadEvent(progress, { event: 'Paused' } as unknown as DownloadEvent)).toBe(progress);
  });
});
