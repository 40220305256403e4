#pragma once

#include <string>

namespace stillwander {

// Who sent a bridge call: the label of the window whose web view sent it, and whether the page
// in that view was our own embedded content (or, in a development build, the dev server).
struct Caller {
  std::string window_label;
  bool embedded_content = false;
};

}  // namespace stillwander
