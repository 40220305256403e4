# The Linux host: GTK 3 and WebKitGTK 4.1, the freedesktop services on D-Bus, libcurl.
pkg_check_modules(GTK REQUIRED IMPORTED_TARGET gtk+-3.0)
pkg_check_modules(WEBKIT REQUIRED IMPORTED_TARGET webkit2gtk-4.1)
pkg_check_modules(GLIB REQUIRED IMPORTED_TARGET glib-2.0 gobject-2.0)
# The tray icon: a StatusNotifierItem with a D-Bus menu (falling back to an XEmbed icon).
pkg_check_modules(APPINDICATOR REQUIRED IMPORTED_TARGET ayatana-appindicator3-0.1)
# Xlib itself: an XEmbed tray is found by the owner of an X selection.
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
# The user's idle time on X11 desktops without GNOME's idle monitor (MIT-SCREEN-SAVER).
pkg_check_modules(XSS REQUIRED IMPORTED_TARGET xscrnsaver)
# The updater's HTTPS client.
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)

set(LINUX_PLATFORM ${CMAKE_SOURCE_DIR}/host/src/platform/linux)
# Where core's log lines go, and the process entry: linked into each executable of the platform
# (the tests bring their own log).
set(STILLWANDER_PLATFORM_LOG ${LINUX_PLATFORM}/log/stderr_log.cpp)
file(GLOB_RECURSE LINUX_SOURCES CONFIGURE_DEPENDS ${LINUX_PLATFORM}/*.cpp)
list(REMOVE_ITEM LINUX_SOURCES ${LINUX_PLATFORM}/main.cpp ${STILLWANDER_PLATFORM_LOG})

add_library(stillwander_platform STATIC ${LINUX_SOURCES})
target_link_libraries(stillwander_platform PUBLIC stillwander_core PkgConfig::GTK PkgConfig::WEBKIT PkgConfig::GLIB
                      PkgConfig::APPINDICATOR PkgConfig::X11 PkgConfig::XSS PkgConfig::CURL)

add_library(stillwander_entry OBJECT ${LINUX_PLATFORM}/main.cpp ${STILLWANDER_PLATFORM_LOG})
target_link_libraries(stillwander_entry PUBLIC stillwander_platform stillwander_embedded)
