#include "platform/linux/tray/appindicator_tray.hpp"

#include <gtk/gtk.h>
#include <libayatana-appindicator/app-indicator.h>

#include <string>
#include <utility>

#include "core/files/private_folder.hpp"
#include "platform/linux/glib/callback_guard.hpp"
#include "platform/linux/glib/glib_ptr.hpp"
#include "platform/linux/image/rgba_pixbuf.hpp"
#include "platform/linux/tray/item_activation_watch.hpp"
#include "platform/linux/tray/item_is_menu_filter.hpp"

namespace stillwander::platform {

namespace {

constexpr const char* kIconName = "stillwander-tray";
constexpr const char* kEntryIdKey = "stillwander-entry-id";

class AppIndicatorIcon : public TrayIcon {
 public:
  AppIndicatorIcon(std::unique_ptr<ItemIsMenuFilter> is_menu, GObjectRef<AppIndicator> indicator,
                   std::unique_ptr<ItemActivationWatch> activation)
      : is_menu_(std::move(is_menu)), indicator_(std::move(indicator)), activation_(std::move(activation)) {}
  ~AppIndicatorIcon() override {
    // Destroying the menu disconnects its items, which point back at this icon.
    if (menu_) gtk_widget_destroy(GTK_WIDGET(menu_.get()));
    app_indicator_set_status(indicator_.get(), APP_INDICATOR_STATUS_PASSIVE);
  }

  void set_menu(const std::vector<MenuEntry>& entries, std::function<void(const std::string&)> on_choice) override {
    auto menu = GObjectRef<GtkMenu>::adopt(GTK_MENU(gtk_menu_new()));
    for (const auto& entry : entries) {
      GtkWidget* item = gtk_menu_item_new_with_label(entry.text.c_str());
      g_object_set_data_full(G_OBJECT(item), kEntryIdKey, g_strdup(entry.id.c_str()), g_free);
      g_signal_connect(item, "activate", G_CALLBACK(on_entry_activated), this);
      gtk_menu_shell_append(GTK_MENU_SHELL(menu.get()), item);
    }
    gtk_widget_show_all(GTK_WIDGET(menu.get()));

    on_choice_ = std::move(on_choice);
    app_indicator_set_menu(indicator_.get(), menu.get());
    if (menu_) gtk_widget_destroy(GTK_WIDGET(menu_.get()));
    menu_ = std::move(menu);
  }

  // There is no tooltip in the indicator protocol: the title is what panels without labels show
  // on hover, and the label is shown beside the icon by panels that have labels.
  void set_tooltip(const std::string& text) override {
    app_indicator_set_title(indicator_.get(), text.c_str());
    app_indicator_set_label(indicator_.get(), text.c_str(), text.c_str());
  }
  void set_title(const std::string& title) override { app_indicator_set_title(indicator_.get(), title.c_str()); }

 private:
  static void on_entry_activated(GtkMenuItem* item, gpointer self) noexcept {
    guarded("tray menu entry", [&] {
      const auto* id = static_cast<const char*>(g_object_get_data(G_OBJECT(item), kEntryIdKey));
      auto& icon = *static_cast<AppIndicatorIcon*>(self);
      if (id && icon.on_choice_) icon.on_choice_(id);
    });
  }
  std::unique_ptr<ItemIsMenuFilter> is_menu_;
  GObjectRef<AppIndicator> indicator_;
  std::unique_ptr<ItemActivationWatch> activation_;
  GObjectRef<GtkMenu> menu_;
  std::function<void(const std::string&)> on_choice_;
};

}  // namespace

std::expected<std::unique_ptr<TrayIcon>, std::string> AppIndicatorTrayHost::create(const TrayOptions& options,
                                                                                   std::function<void()> on_activate) {
  if (auto present = presence_.check(); !present) return std::unexpected(present.error());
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
  // that it is a menu.
  auto is_menu = std::make_unique<ItemIsMenuFilter>(bus.get(), item_path);
  auto indicator = GObjectRef<AppIndicator>::adopt(app_indicator_new_with_path(
      id.c_str(), options.with_icon ? kIconName : "", APP_INDICATOR_CATEGORY_APPLICATION_STATUS, icon_folder_.c_str()));
  app_indicator_set_title(indicator.get(), options.title.c_str());
  app_indicator_set_status(indicator.get(), APP_INDICATOR_STATUS_ACTIVE);
  auto activation = std::make_unique<ItemActivationWatch>(bus.get(), item_path, main_thread_, std::move(on_activate));
  return std::make_unique<AppIndicatorIcon>(std::move(is_menu), std::move(indicator), std::move(activation));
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
