#pragma once

#include <string>

#include "core/autostart/launch_entry.hpp"

namespace stillwander {

// The value of a desktop entry's Exec key that starts `entry`, as it goes into the file after
// "Exec=". Each argument (the path too) that holds a character the Exec rules reserve is put in
// double quotes, with ", `, $ and \ inside escaped by a backslash; every "%" is written "%%" so
// no launcher mistakes it for a field code; then the string escapes of the file format go on
// top (a backslash doubled, tab and line breaks as \t, \n, \r). A launcher that undoes both
// starts the same path with the same arguments, whatever characters the user's folders hold.
std::string exec_value(const LaunchEntry& entry);

}  // namespace stillwander
