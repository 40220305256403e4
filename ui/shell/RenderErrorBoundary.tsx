import { Component, type ReactNode } from 'react';
import { Button } from '../components/button';

interface RenderErrorBoundaryProps {
  children?: ReactNode;
  /** Starts the UI again; the page's own reload unless a test puts something in its place. */
  onReload?: () => void;
}

/**
 * Catches an error thrown while rendering anything below it and shows a plain message with a way
 * to start again, where React would otherwise leave an empty window. React reports the error
 * itself (to the console). Catching render errors is something only a class component can do.
 */
export class RenderErrorBoundary extends Component<RenderErrorBoundaryProps, { failed: boolean }> {
  state = { failed: false };

  static getDerivedStateFromError() {
    return { failed: true };
  }

  render() {
    if (!this.state.failed) return this.props.children;
    return <RenderErrorScreen onReload={this.props.onReload ?? (() => window.location.reload())} />;
  }
}

// Uses nothing from the providers (they may be what failed): only the page's colour roles.
function RenderErrorScreen({ onReload }: { onReload: () => void }) {
  return (
    <main className="flex min-h-svh flex-col items-center justify-center gap-6 bg-background p-6 text-center text-foreground">
      <div role="alert" className="flex max-w-md flex-col gap-2">
        <h1 className="text-2xl font-semibold tracking-tight">Something went wrong</h1>
        <p className="text-muted-foreground">Stillwander could not show this window. Reloading starts it again.</p>
      </div>
      {/* The only thing to do here, so the focus starts on it. */}
      <Button autoFocus onClick={onReload}>
        Reload
      </Button>
    </main>
  );
}
