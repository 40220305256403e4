#include "platform/linux/tray/appindicator_tray.hpp"

#include <gtk/gtk.h>
#include <libayatana-appindicator/app-indicator.h>

#include <optional>
#include <string>
#include <utility>

#include "core/files/private_folder.hpp"
#include "platform/linux/glib/callback_guard.hpp"
#include "platform/linux/glib/glib_ptr.hpp"
#include "platform/linux/image/rgba_pixbuf.hpp"
#include "platform/linux/tray/item_activation_watch.hpp"
#include "platform/linux/tray/item_property_filter.hpp"

namespace stillwander::platform {

namespace {

constexpr const char* kIconName = "stillwander-tray";
constexpr const char* kEntryIdKey = "stillwander-entry-id";
// A healthy indicator finds the watcher within tens of milliseconds, also on a loaded machine.
constexpr guint kFindWatcherWithinMs = 2000;
// Losing the race twice in a row is already rare; an indicator that still has not registered after
// this many new tries fails for another reason (a watcher that refuses it), which making it again
// would not mend, only repeat every two seconds for the rest of the run.
constexpr int kMostRemakes = 3;

// What an indicator is made from, again each time one is remade.
struct IndicatorSpec {
  std::string id;
  std::string icon_name;
  std::filesystem::path icon_folder;
};

// The indicator library starts two requests for the session bus as it makes an indicator: its
// watch of the StatusNotifierWatcher's name, and its own connection. When the watch answers
// first (both go through GLib's thread pool, so on a busy machine either may), the library asks
// for the watcher with no connection (a GLib-GIO critical from g_dbus_proxy_new), and that
// indicator never registers with the watcher, says nothing of it, and never recovers while the
// watcher stays. An indicator that has not found a watcher that is there is therefore remade.
//
// The library keeps a reference to an indicator that lost that race for good, so letting it go
// would leave its item and menu on the bus, at the path the next one needs: disposing it takes
// them off. The library's dispose would release the menu server a second time if it ran again
// (at a last unref), so the disposed, inert indicator is kept for the rest of the run.
void retire(GObjectRef<AppIndicator> indicator) {
  g_object_run_dispose(G_OBJECT(indicator.get()));
  g_object_ref(indicator.get());  // never released, see above
}

class AppIndicatorIcon : public TrayIcon {
 public:
  AppIndicatorIcon(IndicatorSpec spec, std::string title, TrayPresence& presence,
                   std::unique_ptr<ItemPropertyFilter> properties, std::unique_ptr<ItemActivationWatch> activation)
      : properties_(std::move(properties)),
        activation_(std::move(activation)),
        presence_(presence),
        spec_(std::move(spec)),
        title_(std::move(title)) {
    make_indicator();
  }
  ~AppIndicatorIcon() override {
    // Destroying the menu disconnects its items, which point back at this icon.
    if (menu_) gtk_widget_destroy(GTK_WIDGET(menu_.get()));
    app_indicator_set_status(indicator_.get(), APP_INDICATOR_STATUS_PASSIVE);
  }

  void set_menu(const std::vector<MenuEntry>& entries, std::function<void(const std::string&)> on_choice) override {
    entries_ = entries;
    on_choice_ = std::move(on_choice);
    show_menu();
  }

  // The indicator library serves no tooltip: the title is what panels without labels show on
  // hover, the label is shown beside the icon by panels that have labels, and the ToolTip
  // property added on the bus is what LXQt and KDE Plasma show on hover.
  void set_tooltip(const std::string& text) override {
    properties_->set_tooltip(text);
    title_ = text;
    label_ = text;
    app_indicator_set_title(indicator_.get(), text.c_str());
    app_indicator_set_label(indicator_.get(), text.c_str(), text.c_str());
  }
  void set_title(const std::string& title) override {
    title_ = title;
    app_indicator_set_title(indicator_.get(), title.c_str());
  }

 private:
  void make_indicator() {
    indicator_ = GObjectRef<AppIndicator>::adopt(app_indicator_new_with_path(spec_.id.c_str(), spec_.icon_name.c_str(),
                                                                             APP_INDICATOR_CATEGORY_APPLICATION_STATUS,
                                                                             spec_.icon_folder.c_str()));
    app_indicator_set_title(indicator_.get(), title_.c_str());
    if (label_) app_indicator_set_label(indicator_.get(), label_->c_str(), label_->c_str());
    app_indicator_set_status(indicator_.get(), APP_INDICATOR_STATUS_ACTIVE);
    if (entries_) show_menu();
    finding_watcher_ = SourceId(g_timeout_add(kFindWatcherWithinMs, on_finding_watcher_over, this));
  }

  static gboolean on_finding_watcher_over(gpointer self) noexcept {
    guarded("tray indicator connection check", [&] {
      auto& icon = *static_cast<AppIndicatorIcon*>(self);
      icon.finding_watcher_.ended();
      icon.remake_unless_connected();
    });
    return G_SOURCE_REMOVE;
  }

  // Without a watcher, the library's own fallback and its watch of the name are what count.
  void remake_unless_connected() {
    gboolean connected = FALSE;
    g_object_get(indicator_.get(), "connected", &connected, nullptr);
    if (connected || !presence_.status_notifier_watcher() || remakes_ == kMostRemakes) return;
    ++remakes_;
    g_message("the tray indicator did not find the StatusNotifierWatcher; making it again");
    retire(std::move(indicator_));
    make_indicator();
  }

  // A fresh menu from the entries, so that none is ever shared by two indicators.
  void show_menu() {
    auto menu = GObjectRef<GtkMenu>::adopt(GTK_MENU(gtk_menu_new()));
    for (const auto& entry : *entries_) {
      GtkWidget* item = gtk_menu_item_new_with_label(entry.text.c_str());
      g_object_set_data_full(G_OBJECT(item), kEntryIdKey, g_strdup(entry.id.c_str()), g_free);
      g_signal_connect(item, "activate", G_CALLBACK(on_entry_activated), this);
      gtk_menu_shell_append(GTK_MENU_SHELL(menu.get()), item);
    }
    gtk_widget_show_all(GTK_WIDGET(menu.get()));

    app_indicator_set_menu(indicator_.get(), menu.get());
    if (menu_) gtk_widget_destroy(GTK_WIDGET(menu_.get()));
    menu_ = std::move(menu);
  }

  static void on_entry_activated(GtkMenuItem* item, gpointer self) noexcept {
    guarded("tray menu entry", [&] {
      const auto* id = static_cast<const char*>(g_object_get_data(G_OBJECT(item), kEntryIdKey));
      auto& icon = *static_cast<AppIndicatorIcon*>(self);
      if (id && icon.on_choice_) icon.on_choice_(id);
    });
  }

  std::unique_ptr<ItemPropertyFilter> properties_;
  std::unique_ptr<ItemActivationWatch> activation_;
  TrayPresence& presence_;
  const IndicatorSpec spec_;
  // What the indicator shows, for an indicator made again.
  std::string title_;
  std::optional<std::string> label_;
  std::optional<std::vector<MenuEntry>> entries_;
  std::function<void(const std::string&)> on_choice_;
  GObjectRef<AppIndicator> indicator_;
  GObjectRef<GtkMenu> menu_;
  int remakes_ = 0;
  SourceId finding_watcher_;  // last: its callback uses the rest
};

}  // namespace

std::expected<std::unique_ptr<TrayIcon>, std::string> AppIndicatorTrayHost::create(const TrayOptions& options,
                                                                                   std::function<void()> on_activate) {
  // The indicator library talks over the process's shared session connection; this is the same one.
  GErrorPtr error;
  auto bus = GObjectRef<GDBusConnection>::adopt(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, out_ptr(error)));
  if (auto written = write_icon_once(); !written) return std::unexpected(written.error());

  // The id names the item's object path, so it keeps to the characters a path allows; desktops
  // also remember the user's choices for an item (shown, hidden) by it, so the usual one is plain.
  const unsigned number = next_number_++;
  const std::string id = number == 1 ? "stillwander" : "stillwander_" + std::to_string(number);
  const std::string item_path = "/org/ayatana/NotificationItem/" + id;
  // In place before the item is announced, so that a panel's first reading of it already says
  // that it is a menu, and shows the title as its tooltip until there is a tooltip.
  auto properties = std::make_unique<ItemPropertyFilter>(bus.get(), item_path, options.title);
  auto activation = std::make_unique<ItemActivationWatch>(bus.get(), item_path, main_thread_, std::move(on_activate));
  return std::make_unique<AppIndicatorIcon>(IndicatorSpec{id, options.with_icon ? kIconName : "", icon_folder_},
                                            options.title, presence_, std::move(properties), std::move(activation));
}

std::expected<void, std::string> AppIndicatorTrayHost::write_icon_once() {
  if (icon_written_) return {};
  // The user's alone, as all our folders are: the panel that reads the icon runs as the same user.
  // A folder that cannot be made shows as the write below failing, naming the icon's path.
  (void)create_private_folder(icon_folder_);
  const auto path = icon_folder_ / (std::string(kIconName) + ".png");
  GErrorPtr error;
  if (!gdk_pixbuf_save(pixbuf_from_rgba(icon_).get(), path.c_str(), "png", out_ptr(error), nullptr))
    return std::unexpected("the tray icon could not be written to " + path.string() + ": " + error->message);
  icon_written_ = true;
  return {};
}

}  // namespace stillwander::platform
