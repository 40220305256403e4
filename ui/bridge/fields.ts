/** The fields of a JSON object the host sent, or null when it sent something else (an array counts as else). */
export const fieldsOf = (value: unknown): Record<string, unknown> | null =>
  typeof value === 'object' && value !== null && !Array.isArray(value) ? (value as Record<string, unknown>) : null;
