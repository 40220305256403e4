import { useContext, type Context } from 'react';

/**
 * The value of `context`, which its provider sets; outside the provider there is none, and the
 * lookup fails with `outside` (each provider's own wording).
 */
export function useRequiredContext<T>(context: Context<T | null>, outside: string): T {
  const value = useContext(context);
  if (!value) throw new Error(outside);
  return value;
}
