/*
 * Searches the front window's state atoms one by one for the full-screen atom.
 */
#include "core/presence/fullscreen_rule.hpp"

#include <algorithm>

namespace stillwander {

bool fullscreen_in_front(const std::optional<ActiveWindow>& active, unsigned long fullscreen_atom) {
  // `active` is tested first because the later tests dereference it.
  if (!active || active->own || !active->state) return false;
  return std::ranges::find(*active->state, fullscreen_atom) != active->state->end();
}

}  // namespace stillwander
