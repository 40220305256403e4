/** What the window shows while the UI waits for its first data or for a view's code. */
export function LoadingScreen() {
  return (
    <div role="status" className="flex min-h-svh items-center justify-center text-muted-foreground">
      Loading...
    </div>
  );
}
