import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { renderApp } from '../test/renderApp';
import { RenderErrorBoundary } from './RenderErrorBoundary';

function BrokenView(): never {
  throw new Error('cannot draw');
}

describe('RenderErrorBoundary', () => {
  // React reports every error a boundary catches on the console.
  beforeEach(() => void vi.spyOn(console, 'error').mockImplementation(() => {}));

  it('shows its children while they render', () => {
    render(
      <RenderErrorBoundary>
        <p>fine</p>
      </RenderErrorBoundary>,
    );
    expect(screen.getByText('fine')).toBeInTheDocument();
    expect(screen.queryByRole('alert')).not.toBeInTheDocument();
  });

  it('replaces children that fail to render with a message and a focused Reload button that reloads', async () => {
    const reload = vi.fn();
    render(
      <RenderErrorBoundary onReload={reload}>
        <p>before</p>
        <BrokenView />
      </RenderErrorBoundary>,
    );
    expect(screen.getByRole('alert')).toHaveTextContent('Something went wrong');
    expect(screen.queryByText('before')).not.toBeInTheDocument();
    const button = screen.getByRole('button', { name: 'Reload' });
    expect(button).toHaveFocus();

    await userEvent.setup().keyboard('{Enter}');
    expect(reload).toHaveBeenCalledTimes(1);
  });

  it('sits above every provider: storage the page may not use shows the message, not an empty window', async () => {
    vi.spyOn(Storage.prototype, 'getItem').mockImplementation(() => {
      throw new DOMException('The operation is insecure.', 'SecurityError');
    });
    renderApp();
    expect(await screen.findByRole('alert')).toHaveTextContent('Something went wrong');
    expect(screen.getByRole('button', { name: 'Reload' })).toBeInTheDocument();
  });
});
