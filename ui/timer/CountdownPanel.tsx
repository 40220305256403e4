import { memo } from 'react';
import { Button } from '../components/button';
import { Card, CardContent, CardDescription, CardFooter, CardHeader } from '../components/card';
import { Progress } from '../components/progress';
import { useCountdown, type CountdownControls } from './useCountdown';

/** A focus countdown with its controls. */
export function CountdownPanel({ initialTime }: { initialTime: number }) {
  const { timeLeft, progress, isRunning, startTimer, pauseTimer, resetTimer, formatTime } = useCountdown(initialTime);

  // Each second renders this panel again: the parts that don't change with the time are kept
  // aside, so a tick renders the digits and the bar alone.
  return (
    <Card aria-label="Focus timer" role="region" className="w-full max-w-sm text-center">
      {panelHeader}
      <CardContent className="flex flex-col gap-6">
        {/* Changes every second: strict containment (and a height of its own, the line's) keeps each
            change to this box instead of laying out and repainting the page. */}
        <p role="timer" className="h-18 text-7xl font-semibold tabular-nums tracking-tight contain-strict">
          {formatTime(timeLeft)}
        </p>
        {/* A tick moves the bar by a pixel or less: gliding there would repaint it for every frame
            of the glide, each second. Jumps while stopped (a reset) still glide. */}
        <Progress value={progress} animated={!isRunning} aria-label="Elapsed" />
      </CardContent>
      <CountdownButtons isRunning={isRunning} startTimer={startTimer} pauseTimer={pauseTimer} resetTimer={resetTimer} />
    </Card>
  );
}

const panelHeader = (
  <CardHeader>
    <CardDescription className="text-xs font-semibold uppercase tracking-[0.25em]">Focus</CardDescription>
  </CardHeader>
);

type ButtonsProps = Pick<CountdownControls, 'isRunning' | 'startTimer' | 'pauseTimer' | 'resetTimer'>;

const CountdownButtons = memo(function CountdownButtons({
  isRunning,
  startTimer,
  pauseTimer,
  resetTimer,
}: ButtonsProps) {
  return (
    <CardFooter className="justify-center gap-3">
      <Button onClick={startTimer} disabled={isRunning}>
        Start
      </Button>
      <Button variant="secondary" onClick={pauseTimer} disabled={!isRunning}>
        Pause
      </Button>
      <Button variant="ghost" onClick={resetTimer}>
        Reset
      </Button>
    </CardFooter>
  );
});
