// The person at the computer. While a phase runs the app watches the X server's idle time and takes
// minutes without input for the user being away, and the host tests run for minutes without any:
// so each test begins with a touch of the mouse, as a person starting the app would make.
import { beforeEach, inject } from 'vitest';
import { run } from '../../shared/processes';

let touches = 0;

beforeEach(async () => {
  const env: NodeJS.ProcessEnv = { PATH: process.env.PATH, DISPLAY: inject('display') };
  if (inject('xauthority')) env.XAUTHORITY = inject('xauthority');
  // To a point other than the last one: a move that goes nowhere may not count as input.
  touches += 1;
  await run('xdotool', ['mousemove', String(1 + (touches % 2)), '1'], env);
});
