import { Button } from '../components/button';
import { Card, CardContent, CardDescription, CardFooter, CardHeader } from '../components/card';
import { Progress } from '../components/progress';
import { useCountdown } from './useCountdown';

/** A focus countdown with its controls. */
export function CountdownPanel({ initialTime }: { initialTime: number }) {
  const { timeLeft, progress, isRunning, startTimer, pauseTimer, resetTimer, formatTime } = useCountdown(initialTime);

  return (
    <Card aria-label="Focus timer" role="region" className="w-full max-w-sm text-center">
      <CardHeader>
        <CardDescription className="text-xs font-semibold uppercase tracking-[0.25em]">Focus</CardDescription>
      </CardHeader>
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
    </Card>
  );
}
