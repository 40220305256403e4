#pragma once

#include <string_view>
#include <vector>

namespace stillwander::config {

// The host's whole configuration, compiled in; nothing of it is read at run time.
inline constexpr std::string_view kProductName = "Stillwander";
inline constexpr std::string_view kPackageName = "stillwander";  // lower-case name: package, company
inline constexpr std::string_view kIdentifier = "com.stillwander.app";
inline constexpr std::string_view kDescription = "Break Timer App for Productivity, Health & Focus";
inline constexpr std::string_view kAuthor = STILLWANDER_AUTHOR;

struct WindowConfig {
  std::string_view label;
  std::string_view url;  // page inside the embedded content
  std::string_view title;
  int width;  // inner size, logical pixels
  int height;
  bool resizable, maximizable, minimizable, closable, decorations, visible, focused;
  bool fullscreen, maximized, always_on_top, always_on_bottom, transparent, skip_taskbar;
};

// Grouped as the window's options are: size, what the user may do, how it first shows.
// clang-format off
inline constexpr WindowConfig kMainWindow{
    .label = "main", .url = "index.html", .title = "Stillwander", .width = 800, .height = 600,
    .resizable = true, .maximizable = true, .minimizable = true, .closable = true,
    .decorations = true, .visible = true, .focused = true,
    .fullscreen = false, .maximized = false, .always_on_top = false, .always_on_bottom = false,
    .transparent = false, .skip_taskbar = false};
// clang-format on

// The local origin that serves the embedded UI. Page storage is keyed by it, so it never changes.
inline constexpr std::string_view kScheme = "stillwander";
inline constexpr std::string_view kOrigin = "stillwander://localhost";

// A development build points the window at the Vite dev server instead (empty otherwise).
inline constexpr std::string_view kDevServerUrl = STILLWANDER_DEV_SERVER_URL;

// Settings of the updater service. The real values are the maker's and come from the build.
struct UpdaterSettings {
  std::vector<std::string_view> endpoints;
  std::string_view pubkey;  // base64 of a minisign public-key file
};

// The settings one executable is built with, kept in a translation unit of their own
// (host/src/build_settings.cpp): builds that differ only in them (the updater's test builds)
// share every other object file.
std::string_view version();
UpdaterSettings updater_settings();

}  // namespace stillwander::config
