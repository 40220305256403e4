/*
 * Turns GNOME's show-banners setting into do-not-disturb reports. A watch is made only once the
 * schema and its boolean key are found, so later reads cannot hit a missing key. The first report
 * is made inside create, and each change signal then leads to the same read and report.
 */
#include "platform/linux/presence/gnome_banners_watch.hpp"

#include <utility>

#include "platform/linux/glib/callback_guard.hpp"

namespace stillwander::platform {

namespace {

constexpr const char* kSchema = "org.gnome.desktop.notifications";
constexpr const char* kKey = "show-banners";

using SchemaPtr = GUniquePtr<GSettingsSchema, g_settings_schema_unref>;
using SchemaKeyPtr = GUniquePtr<GSettingsSchemaKey, g_settings_schema_key_unref>;

// The schema, if it has the key with the type this watch reads.
SchemaPtr banners_schema(GSettingsSchemaSource* schemas) {
  if (!schemas) return nullptr;
  SchemaPtr schema(g_settings_schema_source_lookup(schemas, kSchema, TRUE));
  if (!schema || !g_settings_schema_has_key(schema.get(), kKey)) return nullptr;
  const SchemaKeyPtr key(g_settings_schema_get_key(schema.get(), kKey));
  // g_settings_get_boolean in tell() needs a boolean key, so one of another type counts as no
  // switch.
  if (!g_variant_type_equal(g_settings_schema_key_get_value_type(key.get()), G_VARIANT_TYPE_BOOLEAN)) return nullptr;
  return schema;
}

}  // namespace

std::unique_ptr<GnomeBannersWatch> GnomeBannersWatch::create(GSettingsSchemaSource* schemas, OnChange on_change) {
  const SchemaPtr schema = banners_schema(schemas);
  if (!schema) {
    g_debug("no %s %s, so no do-not-disturb from GNOME", kSchema, kKey);
    return nullptr;
  }
  auto settings = GObjectRef<GSettings>::adopt(g_settings_new_full(schema.get(), nullptr, nullptr));
  std::unique_ptr<GnomeBannersWatch> watch(new GnomeBannersWatch(std::move(settings), std::move(on_change)));
  // GSettings emits changed for a key only after it has been read with a handler connected, so
  // this read must follow the constructor's connection. It also means on_change runs before the
  // caller holds the watch.
  watch->tell();
  return watch;
}

GnomeBannersWatch::GnomeBannersWatch(GObjectRef<GSettings> settings, OnChange on_change)
    : settings_(std::move(settings)),
      on_change_(std::move(on_change)),
      changed_(settings_.get(), "changed::show-banners", G_CALLBACK(on_changed), this) {}

void GnomeBannersWatch::on_changed(GSettings*, const char*, gpointer self) noexcept {
  guarded("show-banners changed", [&] { static_cast<const GnomeBannersWatch*>(self)->tell(); });
}

// Inverted: show-banners false is reported as true.
void GnomeBannersWatch::tell() const { on_change_(!g_settings_get_boolean(settings_.get(), kKey)); }

}  // namespace stillwander::platform
