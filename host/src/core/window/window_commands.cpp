/*
 * Builds the table of window commands out of small lambdas, each wrapped by `query`, `action` or
 * `flag`. The wrappers find the window by its label anew on every call, so a handler keeps a
 * reference to the shell but never to a window that may since have been destroyed. Queries turn
 * what the window reports into JSON, while actions may read further arguments of the call.
 * get_all_windows stands outside this scheme, as it needs no label.
 */
#include "core/window/window_commands.hpp"

#include <functional>
#include <string>

namespace stillwander {
namespace {

using WindowQuery = std::function<Json(const ShellWindow&)>;
using WindowAction = std::function<void(ShellWindow&, const Args&)>;

// Relies on args.fail not returning, since the pointer is dereferenced right after it. The
// reference is meant for the current call only and should not be stored.
ShellWindow& window_named(const WindowShell& windows, const Args& args) {
  const auto label = args.required<std::string>("label");
  ShellWindow* window = windows.find(label);
  if (!window) args.fail("label", "names no open window (\"" + label + "\")");
  return *window;
}

Json size_json(PixelSize size) { return Json{{"width", size.width}, {"height", size.height}}; }
Json position_json(PixelPosition position) { return Json{{"x", position.x}, {"y", position.y}}; }

// A missing value ends the request for attention. Any other text, such as "urgent", is refused and
// does not count as an end, so a misspelt kind cannot silently clear a request.
void request_user_attention(ShellWindow& window, const Args& args) {
  const auto kind = args.optional<std::string>("value");
  if (!kind) return window.request_attention(std::nullopt);
  if (*kind == "critical") return window.request_attention(Attention::critical);
  if (*kind == "informational") return window.request_attention(Attention::informational);
  args.fail("value", "must be \"critical\", \"informational\" or null");
}

// A query or an action on the open window that the call's `label` names; an action answers null.
Dispatcher::SyncHandler query(const WindowShell& windows, WindowQuery query) {
  // The closure owns its query but only refers to the shell, which must therefore outlive the
  // handler.
  return [&windows, query = std::move(query)](const Args& args) { return query(window_named(windows, args)); };
}

// A const shell is enough even for actions, because its find is const yet returns a window that
// can be changed.
Dispatcher::SyncHandler action(const WindowShell& windows, WindowAction action) {
  return [&windows, action = std::move(action)](const Args& args) {
    // The window is looked up before the action reads its own arguments, so a call with both a
    // wrong label and a wrong value is refused for the label.
    action(window_named(windows, args), args);
    return Json();
  };
}

// The flag is fixed when the command is registered, so the page chooses a state by command name
// and cannot send a flag value of its own.
Dispatcher::SyncHandler flag(const WindowShell& windows, WindowFlag flag) {
  return query(windows, [flag](const ShellWindow& w) { return Json(w.flag(flag)); });
}

}  // namespace

// Each WindowFlag has one "is_" entry here; a flag added to the enum stays out of the page's reach
// until it gets an entry too.
void register_window_commands(Dispatcher& dispatcher, WindowShell& windows) {
  dispatcher.add_service(
      "window",
      {
          {"is_visible", flag(windows, WindowFlag::visible)},
          {"is_minimized", flag(windows, WindowFlag::minimized)},
          {"is_maximized", flag(windows, WindowFlag::maximized)},
          {"is_fullscreen", flag(windows, WindowFlag::fullscreen)},
          {"is_focused", flag(windows, WindowFlag::focused)},
          {"is_decorated", flag(windows, WindowFlag::decorated)},
          {"is_resizable", flag(windows, WindowFlag::resizable)},
          {"is_maximizable", flag(windows, WindowFlag::maximizable)},
          {"is_minimizable", flag(windows, WindowFlag::minimizable)},
          {"is_closable", flag(windows, WindowFlag::closable)},
          {"is_enabled", flag(windows, WindowFlag::enabled)},
          {"is_always_on_top", flag(windows, WindowFlag::always_on_top)},
          {"title", query(windows, [](const ShellWindow& w) { return Json(w.title()); })},
          {"inner_size", query(windows, [](const ShellWindow& w) { return size_json(w.inner_size()); })},
          {"outer_size", query(windows, [](const ShellWindow& w) { return size_json(w.outer_size()); })},
          {"inner_position", query(windows, [](const ShellWindow& w) { return position_json(w.inner_position()); })},
          {"outer_position", query(windows, [](const ShellWindow& w) { return position_json(w.outer_position()); })},
          {"scale_factor", query(windows, [](const ShellWindow& w) { return Json(w.scale_factor()); })},
          {"theme", query(windows, [](const ShellWindow& w) { return Json(theme_name(w.theme())); })},
          {"show", action(windows, [](ShellWindow& w, const Args&) { w.show(); })},
          {"hide", action(windows, [](ShellWindow& w, const Args&) { w.hide(); })},
          {"set_focus", action(windows, [](ShellWindow& w, const Args&) { w.focus(); })},
          {"unminimize", action(windows, [](ShellWindow& w, const Args&) { w.unminimize(); })},
          {"request_user_attention", action(windows, request_user_attention)},
          {"destroy", action(windows, [](ShellWindow& w, const Args&) { w.destroy(); })},
          {"get_all_windows", [&windows](const Args&) { return Json(windows.labels()); }},
      });
}

}  // namespace stillwander
