#include "platform/linux/tray/item_property_filter.hpp"

#include <mutex>
#include <set>
#include <string_view>
#include <utility>

#include "platform/linux/glib/callback_guard.hpp"

namespace stillwander::platform {

namespace {

constexpr std::string_view kPropertiesInterface = "org.freedesktop.DBus.Properties";
constexpr std::string_view kItemInterface = "org.kde.StatusNotifierItem";
constexpr const char* kItemIsMenu = "ItemIsMenu";
constexpr const char* kToolTip = "ToolTip";

using VariantPtr = GUniquePtr<GVariant, g_variant_unref>;
using VariantDictPtr = GUniquePtr<GVariantDict, g_variant_dict_unref>;

}  // namespace

// What the filter, which runs on the bus's own thread, works with. The GetAll calls whose
// answers have not gone out yet are known by their caller and serial, as the answer names them.
// The bus frees this only once no filter call can be using it any more.
struct FilterState {
  const std::string item_path;
  std::mutex mutex;
  std::set<std::pair<std::string, guint32>> awaited;
  std::string tooltip;
};

namespace {

enum class PropertyCall { kOther, kGetItemIsMenu, kGetToolTip, kGetAllOfItem };

PropertyCall property_call(GDBusMessage* message, std::string_view item_path) {
  if (g_dbus_message_get_message_type(message) != G_DBUS_MESSAGE_TYPE_METHOD_CALL) return PropertyCall::kOther;
  const char* path = g_dbus_message_get_path(message);
  const char* interface = g_dbus_message_get_interface(message);
  const char* member = g_dbus_message_get_member(message);
  GVariant* body = g_dbus_message_get_body(message);
  if (!path || !interface || !member || !body || path != item_path || interface != kPropertiesInterface)
    return PropertyCall::kOther;
  const std::string_view method = member;
  const char* asked_interface = nullptr;
  const char* property = nullptr;
  if (method == "Get" && g_variant_is_of_type(body, G_VARIANT_TYPE("(ss)"))) {
    g_variant_get(body, "(&s&s)", &asked_interface, &property);
    if (asked_interface != kItemInterface) return PropertyCall::kOther;
    if (std::string_view(property) == kItemIsMenu) return PropertyCall::kGetItemIsMenu;
    return std::string_view(property) == kToolTip ? PropertyCall::kGetToolTip : PropertyCall::kOther;
  }
  if (method == "GetAll" && g_variant_is_of_type(body, G_VARIANT_TYPE("(s)"))) {
    g_variant_get(body, "(&s)", &asked_interface);
    return asked_interface == kItemInterface ? PropertyCall::kGetAllOfItem : PropertyCall::kOther;
  }
  return PropertyCall::kOther;
}

bool expects_reply(GDBusMessage* call) {
  return (g_dbus_message_get_flags(call) & G_DBUS_MESSAGE_FLAGS_NO_REPLY_EXPECTED) == 0;
}

// No icon of its own (panels show the item's) and no description: the countdown says it all.
GVariant* tooltip_value(FilterState& state) {
  const std::lock_guard lock(state.mutex);
  return g_variant_new("(s@a(iiay)ss)", "", g_variant_new_array(G_VARIANT_TYPE("(iiay)"), nullptr, 0),
                       state.tooltip.c_str(), "");
}

void answer(GDBusConnection* bus, GDBusMessage* call, GVariant* value) {
  g_variant_ref_sink(value);
  if (expects_reply(call)) {
    auto reply = GObjectRef<GDBusMessage>::adopt(g_dbus_message_new_method_reply(call));
    g_dbus_message_set_body(reply.get(), g_variant_new("(v)", value));
    g_dbus_connection_send_message(bus, reply.get(), G_DBUS_SEND_MESSAGE_FLAGS_NONE, nullptr, nullptr);
  }
  g_variant_unref(value);
}

// A copy of the library's answer to GetAll with ItemIsMenu and ToolTip among the properties, or
// none when the answer is not the property list (or cannot be copied), which then goes out as it is.
GObjectRef<GDBusMessage> with_added_properties(GDBusMessage* answer, FilterState& state) {
  GVariant* body = g_dbus_message_get_body(answer);
  if (g_dbus_message_get_message_type(answer) != G_DBUS_MESSAGE_TYPE_METHOD_RETURN || !body ||
      !g_variant_is_of_type(body, G_VARIANT_TYPE("(a{sv})")))
    return {};
  // The message on its way out is locked; its copy, serial and all, is not.
  auto copy = GObjectRef<GDBusMessage>::adopt(g_dbus_message_copy(answer, nullptr));
  if (!copy) return {};
  VariantPtr properties(g_variant_get_child_value(body, 0));
  VariantDictPtr dict(g_variant_dict_new(properties.get()));
  g_variant_dict_insert_value(dict.get(), kItemIsMenu, g_variant_new_boolean(TRUE));
  g_variant_dict_insert_value(dict.get(), kToolTip, tooltip_value(state));
  GVariant* listed = g_variant_dict_end(dict.get());
  g_dbus_message_set_body(copy.get(), g_variant_new_tuple(&listed, 1));
  return copy;
}

GDBusMessage* on_incoming(GDBusConnection* bus, GDBusMessage* message, FilterState& state) {
  const PropertyCall call = property_call(message, state.item_path);
  if (call == PropertyCall::kGetItemIsMenu || call == PropertyCall::kGetToolTip) {
    answer(bus, message, call == PropertyCall::kGetItemIsMenu ? g_variant_new_boolean(TRUE) : tooltip_value(state));
    g_object_unref(message);
    return nullptr;  // the library would answer that there is no such property
  }
  if (call == PropertyCall::kGetAllOfItem && expects_reply(message)) {
    if (const char* sender = g_dbus_message_get_sender(message)) {
      const std::lock_guard lock(state.mutex);
      state.awaited.emplace(sender, g_dbus_message_get_serial(message));
    }
  }
  return message;
}

GDBusMessage* on_outgoing(GDBusMessage* message, FilterState& state) {
  const auto type = g_dbus_message_get_message_type(message);
  const char* destination = g_dbus_message_get_destination(message);
  if ((type != G_DBUS_MESSAGE_TYPE_METHOD_RETURN && type != G_DBUS_MESSAGE_TYPE_ERROR) || !destination) return message;
  {
    const std::lock_guard lock(state.mutex);
    if (state.awaited.erase({destination, g_dbus_message_get_reply_serial(message)}) == 0) return message;
  }
  auto rewritten = with_added_properties(message, state);
  if (!rewritten) return message;
  g_object_unref(message);
  return g_object_ref(rewritten.get());
}

GDBusMessage* on_message(GDBusConnection* bus, GDBusMessage* message, gboolean incoming, gpointer data) noexcept {
  auto& state = *static_cast<FilterState*>(data);
  return guarded("tray item property filter", message,
                 [&] { return incoming ? on_incoming(bus, message, state) : on_outgoing(message, state); });
}

}  // namespace

ItemPropertyFilter::ItemPropertyFilter(GDBusConnection* bus, std::string item_path, std::string tooltip)
    : bus_(GObjectRef<GDBusConnection>::add_ref(bus)),
      item_path_(item_path),
      state_(new FilterState{std::move(item_path), {}, {}, std::move(tooltip)}) {
  filter_id_ = g_dbus_connection_add_filter(bus_.get(), on_message, state_,
                                            [](gpointer data) { delete static_cast<FilterState*>(data); });
}

ItemPropertyFilter::~ItemPropertyFilter() { g_dbus_connection_remove_filter(bus_.get(), filter_id_); }

void ItemPropertyFilter::set_tooltip(std::string text) {
  {
    const std::lock_guard lock(state_->mutex);
    if (state_->tooltip == text) return;
    state_->tooltip = std::move(text);
  }
  g_dbus_connection_emit_signal(bus_.get(), nullptr, item_path_.c_str(), std::string(kItemInterface).c_str(),
                                "NewToolTip", nullptr, nullptr);
}

}  // namespace stillwander::platform
