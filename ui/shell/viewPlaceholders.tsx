/** The settings view until the settings page takes its place. */
export function SettingsPlaceholder() {
  return (
    <section className="mx-auto w-full max-w-2xl p-6">
      <h2 className="text-2xl font-semibold tracking-tight">Settings</h2>
    </section>
  );
}
