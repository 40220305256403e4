#pragma once

#include <string>
#include <vector>

namespace stillwander {

// A script that every page of ours runs when it starts, before any script of its own: in the
// top frame, for our own content only. A service that must change what the page sees (a
// replacement for a browser API, say) adds one while the host is composed.
struct PageScript {
  enum class World {
    page,    // the page's own world: what it sets, the page's scripts see
    bridge,  // the isolated world that alone reaches the host's bridge handler
  };
  std::string source;
  World world = World::page;
  // Runs in the first page a window loads, not in any page after it (a reload, say): for what
  // is true only at the start, like a copy of state the page may go on to change.
  bool first_page_only = false;
};

// The start-up scripts of every window, in the order they run. Complete before the first window
// opens: a window takes the scripts there are when it is made.
class PageScripts {
 public:
  void add(PageScript script) { scripts_.push_back(std::move(script)); }
  const std::vector<PageScript>& all() const { return scripts_; }

 private:
  std::vector<PageScript> scripts_;
};

}  // namespace stillwander
