import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import { CancelSessionDialog } from './CancelSessionDialog';

function renderDialog() {
  const onConfirm = vi.fn();
  const onCancel = vi.fn();
  const view = render(<CancelSessionDialog open onConfirm={onConfirm} onCancel={onCancel} />);
  return { onConfirm, onCancel, dialog: screen.getByRole('alertdialog', { name: 'Cancel Session?' }), ...view };
}

describe('CancelSessionDialog', () => {
  it('asks with its texts and starts on the answer that loses nothing', () => {
    const { dialog } = renderDialog();
    expect(dialog).toHaveAccessibleDescription(
      'Are you sure you want to cancel this session? Your progress will be lost.',
    );
    expect(screen.getByRole('button', { name: 'No, Continue' })).toHaveFocus();
    expect(screen.queryByRole('button', { name: 'Close' })).not.toBeInTheDocument();
  });

  it.each([
    ['No, Continue', 'onCancel'],
    ['Yes, Cancel', 'onConfirm'],
  ] as const)('"%s" answers with %s', async (label, answer) => {
    const view = renderDialog();
    await userEvent.click(screen.getByRole('button', { name: label }));
    expect(view[answer]).toHaveBeenCalledOnce();
    expect(view[answer === 'onCancel' ? 'onConfirm' : 'onCancel']).not.toHaveBeenCalled();
  });

  it('stays open on Escape, other keys and a click on the dark layer, keeping the focus inside', async () => {
    // The modal dialog makes the page under it ignore the pointer; the click is made all the same.
    const user = userEvent.setup({ pointerEventsCheck: 0 });
    const { onConfirm, onCancel, dialog } = renderDialog();
    await user.keyboard('{Escape}x');
    await user.click(document.querySelector('[data-slot=dialog-overlay]')!);
    expect(onConfirm).not.toHaveBeenCalled();
    expect(onCancel).not.toHaveBeenCalled();
    expect(dialog).toBeInTheDocument();
    expect(dialog).toHaveAttribute('data-state', 'open');

    await user.tab();
    await user.tab();
    expect(dialog).toContainElement(document.activeElement as HTMLElement);
  });

  it('shows nothing while closed', () => {
    render(<CancelSessionDialog open={false} onConfirm={vi.fn()} onCancel={vi.fn()} />);
    expect(screen.queryByRole('alertdialog')).not.toBeInTheDocument();
  });
});
