#pragma once

#include <optional>
#include <span>

namespace stillwander {

// What the window system says of the window in front: whether it is one of the program's own,
// and the atoms of its state (as X11's _NET_WM_STATE lists them), none when it has no such
// property or it could not be read.
struct ActiveWindow {
  bool own;
  std::optional<std::span<const unsigned long>> state;
};

// Whether a full-screen window of another program is in front: the user presents, plays or
// watches something. None in front (no active window, or the desktop does not say) is not full
// screen; the program's own window full screen is no reason to hold its own breaks back.
// `fullscreen_atom` is the atom _NET_WM_STATE_FULLSCREEN has on this display.
bool fullscreen_in_front(const std::optional<ActiveWindow>& active, unsigned long fullscreen_atom);

}  // namespace stillwander
