/*
 * Names a theme for the page; anything but dark reads "light".
 */
#include "core/window/window_shell.hpp"

namespace stillwander {

const char* theme_name(Theme theme) { return theme == Theme::dark ? "dark" : "light"; }

}  // namespace stillwander
