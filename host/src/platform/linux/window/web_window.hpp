#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/assets/embedded_files.hpp"
#include "core/bridge/dispatcher.hpp"
#include "core/bridge/event_hub.hpp"
#include "core/bridge/page_scripts.hpp"
#include "core/config/config.hpp"
#include "core/window/window_shell.hpp"
#include "platform/linux/bridge/bridge_endpoint.hpp"
#include "platform/linux/bridge/live_view.hpp"
#include "platform/linux/bridge/view_message_sink.hpp"
#include "platform/linux/glib/glib_ptr.hpp"
#include "platform/linux/tray/tray_presence.hpp"
#include "platform/linux/window/navigation_policy.hpp"
#include "platform/linux/window/user_content.hpp"
#include "platform/linux/window/web_engine.hpp"

namespace stillwander::platform {

// What every window of ours is wired to.
struct WindowServices {
  const WebEngine& engine;
  const Dispatcher& dispatcher;
  EventHub& events;
  const PageScripts& scripts;
  MainThread& main_thread;
  const TrayPresence& tray;
};

// One top-level window holding a web view with the bridge installed, made from its
// configuration and showing the configuration's page. A close request goes to the page when it
// listens for "window://close-requested" and the desktop has a tray (the page then decides,
// and hides the window in the tray); otherwise the window is destroyed.
class WebWindow final : public ShellWindow {
 public:
  // `on_destroyed` runs once when GTK destroys the window, for whatever reason.
  WebWindow(const config::WindowConfig& config, const RgbaImage& icon, WindowServices services,
            std::function<void(WebWindow&)> on_destroyed);
  ~WebWindow() override;
  WebWindow(const WebWindow&) = delete;
  WebWindow& operator=(const WebWindow&) = delete;

  const std::string& label() const { return label_; }
  const config::WindowConfig& config() const { return config_; }
  GtkWindow* gtk_window() const { return window_.get(); }
  WebKitWebView* view() const { return view_.get(); }

  bool flag(WindowFlag flag) const override;
  std::string title() const override;
  PixelSize inner_size() const override;
  PixelSize outer_size() const override;
  PixelPosition inner_position() const override;
  PixelPosition outer_position() const override;
  double scale_factor() const override;
  Theme theme() const override;
  void show() override;
  void hide() override;
  void focus() override;
  void unminimize() override;
  void request_attention(std::optional<Attention> kind) override;
  // Destroys the window once the current callback is over, so that the bridge call that asked
  // for it still gets its answer.
  void destroy() override;

 private:
  static gboolean on_delete_event(GtkWidget* window, GdkEvent* event, gpointer self) noexcept;
  static void on_destroy(GtkWidget* window, gpointer self) noexcept;
  static void on_view_close(WebKitWebView* view, gpointer self) noexcept;
  static gboolean destroy_now(gpointer self) noexcept;
  static void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer self) noexcept;
  static void on_page_ended(WebKitWebView* view, WebKitWebProcessTerminationReason reason, gpointer self) noexcept;
  GtkWidget* widget() const;
  PixelSize physical(int width, int height) const;
  PixelPosition physical_position(int x, int y) const;
  GdkRectangle frame() const;
  void attach_new_page();
  bool hold_close_for_page();
  void forget_view();

  config::WindowConfig config_;
  std::string label_;
  EventHub& events_;
  const TrayPresence& tray_;
  std::function<void(WebWindow&)> on_destroyed_;
  bool destroyed_ = false;
  SourceId destroy_source_;

  UserContent content_;
  GObjectRef<WebKitWebView> view_;
  GObjectRef<GtkWindow> window_;
  std::shared_ptr<LiveView> live_view_;
  std::shared_ptr<ViewMessageSink> sink_;
  BridgeEndpoint bridge_;
  NavigationPolicy navigation_;
  SignalConnection delete_event_, destroy_, load_changed_, page_ended_, view_close_;
};

}  // namespace stillwander::platform
