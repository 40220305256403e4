/*
 * The rule that decides whether another program is full screen in front is tested as a plain
 * function, with no X server: it takes the active window, if there is one, and the number of the
 * full-screen atom. The atom is passed in because a server hands out such numbers at run time.
 */
#include "core/presence/fullscreen_rule.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace stillwander {
namespace {

// Atoms as an X server might number them.
constexpr unsigned long kFullscreen = 412;
constexpr unsigned long kMaximizedVert = 409;
constexpr unsigned long kAbove = 415;

// No active window, a window without the state property and an empty state are three different
// inputs with the same answer, false. The flag for our own window outweighs the state.
TEST(FullscreenRule, OnlyAnotherProgramsWindowInFrontWithTheFullScreenState) {
  const std::vector<unsigned long> fullscreen{kFullscreen};
  const std::vector<unsigned long> fullscreen_among_others{kMaximizedVert, kFullscreen, kAbove};
  const std::vector<unsigned long> others{kMaximizedVert, kAbove};
  const std::vector<unsigned long> none;
  const struct {
    const char* story;
    std::optional<ActiveWindow> active;
    bool fullscreen;
  } cases[] = {
      {"no active window", std::nullopt, false},
      {"a window without _NET_WM_STATE", ActiveWindow{false, std::nullopt}, false},
      {"an empty state", ActiveWindow{false, none}, false},
      {"a state without full screen", ActiveWindow{false, others}, false},
      {"full screen alone", ActiveWindow{false, fullscreen}, true},
      {"full screen among other states", ActiveWindow{false, fullscreen_among_others}, true},
      {"our own window full screen", ActiveWindow{true, fullscreen}, false},
      {"our own window among other states", ActiveWindow{true, fullscreen_among_others}, false},
  };
  // The story names the failing case, as the loop runs on after a failure.
  for (const auto& c : cases) EXPECT_EQ(fullscreen_in_front(c.active, kFullscreen), c.fullscreen) << c.story;
}

}  // namespace
}  // namespace stillwander
