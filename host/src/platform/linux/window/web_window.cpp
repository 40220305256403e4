#include "platform/linux/window/web_window.hpp"

#include <string>
#include <utility>

#include "platform/linux/bridge/page_origin.hpp"
#include "platform/linux/glib/callback_guard.hpp"
#include "platform/linux/image/rgba_pixbuf.hpp"
#include "platform/linux/window/user_content.hpp"
#include "platform/linux/window/web_view_factory.hpp"

namespace stillwander::platform {
namespace {

constexpr const char* kCloseRequested = "window://close-requested";

// GTK keeps its own reference to every toplevel until it is destroyed; this is a second one,
// so the object stays valid for as long as this window object exists.
GObjectRef<GtkWindow> toplevel_from(const config::WindowConfig& config, const RgbaImage& icon) {
  auto window = GObjectRef<GtkWindow>::add_ref(GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL)));
  GtkWindow* w = window.get();
  const std::string title(config.title);
  gtk_window_set_title(w, title.c_str());
  gtk_window_set_default_size(w, config.width, config.height);
  gtk_window_set_resizable(w, config.resizable);
  gtk_window_set_decorated(w, config.decorations);
  gtk_window_set_deletable(w, config.closable);
  gtk_window_set_keep_above(w, config.always_on_top);
  gtk_window_set_keep_below(w, config.always_on_bottom);
  gtk_window_set_skip_taskbar_hint(w, config.skip_taskbar);
  gtk_window_set_focus_on_map(w, config.focused);
  if (config.maximized) gtk_window_maximize(w);
  if (config.fullscreen) gtk_window_fullscreen(w);
  gtk_window_set_icon(w, pixbuf_from_rgba(icon).get());
  return window;
}

}  // namespace

WebWindow::WebWindow(const config::WindowConfig& config, const RgbaImage& icon, WindowServices services,
                     std::function<void(WebWindow&)> on_destroyed)
    : config_(config),
      label_(config.label),
      events_(services.events),
      tray_(services.tray),
      on_destroyed_(std::move(on_destroyed)),
      content_(services.scripts),
      view_(create_web_view(services.engine, content_.manager())),
      window_(toplevel_from(config, icon)),
      live_view_(std::make_shared<LiveView>(view_.get())),
      sink_(std::make_shared<ViewMessageSink>(live_view_, services.main_thread)),
      bridge_(content_.manager(), label_, live_view_, sink_, services.dispatcher, services.main_thread),
      navigation_(view_.get(), window_.get()),
      delete_event_(window_.get(), "delete-event", G_CALLBACK(on_delete_event), this),
      destroy_(window_.get(), "destroy", G_CALLBACK(on_destroy), this),
      load_changed_(view_.get(), "load-changed", G_CALLBACK(on_load_changed), this),
      page_ended_(view_.get(), "web-process-terminated", G_CALLBACK(on_page_ended), this) {
  if (services.engine.automated())
    view_close_ = SignalConnection(view_.get(), "close", G_CALLBACK(on_view_close), this);
  attach_new_page();

  gtk_container_add(GTK_CONTAINER(window_.get()), GTK_WIDGET(view_.get()));
  gtk_widget_show(GTK_WIDGET(view_.get()));
  // The first load starts the web process, which takes well over a tenth of a second to come
  // up; asking for the page before the window is realized and shown lets the two overlap.
  const std::string url = start_url(config.url);
  webkit_web_view_load_uri(view_.get(), url.c_str());
  if (config.visible) gtk_window_present(window_.get());
}

WebWindow::~WebWindow() {
  destroy_source_.remove();
  destroy_.disconnect();
  if (!destroyed_) {
    forget_view();
    gtk_widget_destroy(GTK_WIDGET(window_.get()));
  }
}

void WebWindow::destroy() {
  if (!destroyed_ && !destroy_source_) destroy_source_ = SourceId(g_idle_add(destroy_now, this));
}

gboolean WebWindow::destroy_now(gpointer self) noexcept {
  auto* window = static_cast<WebWindow*>(self);
  window->destroy_source_.ended();
  if (!window->destroyed_) gtk_widget_destroy(GTK_WIDGET(window->window_.get()));
  return G_SOURCE_REMOVE;
}

bool WebWindow::hold_close_for_page() {
  // The page listens to hide the window in the tray. While the desktop has no tray (its panel
  // crashed or was switched off after the icon was made), a hidden window could not be brought
  // back, so the close goes ahead as in a session that never had a tray.
  if (!tray_.present() || !events_.has_listener(label_, kCloseRequested)) return false;
  events_.emit_to(label_, kCloseRequested, Json{{"label", label_}});
  return true;
}

void WebWindow::forget_view() {
  live_view_->release();
  events_.detach(label_);
}

gboolean WebWindow::on_delete_event(GtkWidget*, GdkEvent*, gpointer self) noexcept {
  // If asking the page fails, the close goes ahead: a window that cannot be closed is worse.
  return guarded("close request", false, [&] { return static_cast<WebWindow*>(self)->hold_close_for_page(); }) ? TRUE
                                                                                                               : FALSE;
}

void WebWindow::on_destroy(GtkWidget*, gpointer self) noexcept {
  auto* window = static_cast<WebWindow*>(self);
  guarded("window destroyed", [&] {
    window->destroyed_ = true;
    window->forget_view();
    window->on_destroyed_(*window);
  });
}

// The page now in the view gets the events it asks for, starting with none.
void WebWindow::attach_new_page() { events_.attach(label_, sink_); }

void WebWindow::on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self) noexcept {
  auto* window = static_cast<WebWindow*>(self);
  // A new page starts with no listeners. Messages of the new page reach us after its commit,
  // those of the page it replaces before it.
  if (event == WEBKIT_LOAD_COMMITTED) guarded("page committed", [&] { window->attach_new_page(); });
  // Its start-up scripts ran long before it finished loading.
  if (event == WEBKIT_LOAD_FINISHED) guarded("page loaded", [&] { window->content_.end_first_page(); });
}

void WebWindow::on_page_ended(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer self) noexcept {
  // A page that crashed listens to nothing any more; above all, it must not hold back a close.
  guarded("page ended", [&] { static_cast<WebWindow*>(self)->attach_new_page(); });
}

void WebWindow::on_view_close(WebKitWebView*, gpointer self) noexcept {
  // Only connected under automation: the driver ends its session by closing the view.
  guarded("view closed", [&] { gtk_widget_destroy(GTK_WIDGET(static_cast<WebWindow*>(self)->window_.get())); });
}

}  // namespace stillwander::platform
