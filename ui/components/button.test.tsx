import { render, screen } from '@testing-library/react';
import { Button } from './button';

describe('Button', () => {
  it.each([
    ['default', 'bg-primary'],
    ['destructive', 'bg-destructive'],
    ['outline', 'bg-background'],
    ['secondary', 'bg-secondary'],
    ['ghost', 'hover:bg-accent'],
    ['link', 'underline-offset-4'],
  ] as const)('draws the %s variant', (variant, expectedClass) => {
    render(<Button variant={variant}>Go</Button>);
    const button = screen.getByRole('button', { name: 'Go' });
    expect(button).toHaveAttribute('data-variant', variant);
    expect(button).toHaveClass(expectedClass);
  });

  it.each([
    ['default', 'h-9'],
    ['sm', 'h-8'],
    ['lg', 'h-10'],
    ['icon', 'size-9'],
  ] as const)('draws the %s size', (size, expectedClass) => {
    render(<Button size={size}>Go</Button>);
    expect(screen.getByRole('button', { name: 'Go' })).toHaveClass(expectedClass);
  });

  it("lets the caller's classes replace conflicting defaults", () => {
    render(<Button className="h-12 bg-blue-500">Go</Button>);
    const button = screen.getByRole('button', { name: 'Go' });
    expect(button).toHaveClass('h-12', 'bg-blue-500');
    expect(button).not.toHaveClass('h-9');
    expect(button).not.toHaveClass('bg-primary');
  });

  it('renders its child instead of a <button> with asChild', () => {
    render(
      <Button asChild variant="outline">
        <a href="/settings">Settings</a>
      </Button>,
    );
    const link = screen.getByRole('link', { name: 'Settings' });
    expect(link).toHaveAttribute('data-slot', 'button');
    expect(link).toHaveClass('bg-background');
    expect(screen.queryByRole('button')).not.toBeInTheDocument();
  });
});
