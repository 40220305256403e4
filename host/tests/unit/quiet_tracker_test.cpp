/*
 * Feeds sequences of source reports to a tracker and compares the changes it announces with the
 * expected ones. GNOME's banners and the notification server both count as do-not-disturb, which
 * outranks full screen, and the callback hears of the merged state rather than of single sources.
 * The last test fixes the JSON made from a change and from the current state.
 */
#include "core/presence/quiet_tracker.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace stillwander {
namespace {

using Changes = std::vector<QuietChange>;

// The arguments of one tracker.report() call: a source and whether it is now quiet.
struct Report {
  QuietSource source;
  bool quiet;
};

constexpr auto kGnome = QuietSource::kGnomeBanners;
constexpr auto kServer = QuietSource::kNotificationServer;
constexpr auto kFullscreen = QuietSource::kFullscreen;
constexpr QuietChange kDndBegins{true, QuietReason::kDoNotDisturb};
constexpr QuietChange kDndEnds{false, QuietReason::kDoNotDisturb};
constexpr QuietChange kFullscreenBegins{true, QuietReason::kFullscreen};
constexpr QuietChange kFullscreenEnds{false, QuietReason::kFullscreen};

TEST(QuietTracker, TellsEachChangeOfTheMergedStateOnce) {
  // In the row on full screen during do-not-disturb, the first report tells kDndBegins and the
  // next three tell nothing. The fifth ends do-not-disturb and uncovers the full screen still on,
  // which tells kFullscreenBegins, and the sixth tells kFullscreenEnds: six reports, three
  // changes.
  const struct {
    const char* story;
    std::vector<Report> reports;
    Changes told;
  } cases[] = {
      {"GNOME's do-not-disturb", {{kGnome, true}, {kGnome, false}}, {kDndBegins, kDndEnds}},
      {"the notification server's", {{kServer, true}, {kServer, false}}, {kDndBegins, kDndEnds}},
      {"a full-screen window", {{kFullscreen, true}, {kFullscreen, false}}, {kFullscreenBegins, kFullscreenEnds}},
      {"sources that repeat themselves",
       {{kGnome, false}, {kGnome, true}, {kGnome, true}, {kGnome, false}, {kGnome, false}},
       {kDndBegins, kDndEnds}},
      {"two do-not-disturbs are one",
       {{kGnome, true}, {kServer, true}, {kGnome, false}, {kServer, false}},
       {kDndBegins, kDndEnds}},
      {"do-not-disturb outweighs full screen, which is left when it ends",
       {{kFullscreen, true}, {kServer, true}, {kServer, false}, {kFullscreen, false}},
       {kFullscreenBegins, kDndBegins, kFullscreenBegins, kFullscreenEnds}},
      {"full screen during do-not-disturb changes nothing until do-not-disturb ends",
       {{kGnome, true},
        {kFullscreen, true},
        {kFullscreen, false},
        {kFullscreen, true},
        {kGnome, false},
        {kFullscreen, false}},
       {kDndBegins, kFullscreenBegins, kFullscreenEnds}},
      {"the end of the last source tells the reason of the quiet that ended",
       {{kFullscreen, true}, {kGnome, true}, {kFullscreen, false}, {kGnome, false}},
       {kFullscreenBegins, kDndBegins, kDndEnds}},
  };
  for (const auto& c : cases) {
    Changes told;
    // A new tracker for each row, so that no source starts out with what an earlier row reported.
    QuietTracker tracker([&told](const QuietChange& change) { told.push_back(change); });
    for (const Report& report : c.reports) tracker.report(report.source, report.quiet);
    // Ends the test on a difference in length, because the loop below indexes c.told by the
    // positions in told.
    ASSERT_EQ(told.size(), c.told.size()) << c.story;
    for (std::size_t i = 0; i < told.size(); ++i)
      EXPECT_EQ(told[i], c.told[i]) << c.story << ", change " << i << ": " << quiet_payload(told[i]).dump();
    // The reason has to agree with the last change told: none if nothing was told or quiet ended,
    // else that change's reason. The rows above all end with quiet off, so they expect nullopt.
    EXPECT_EQ(tracker.reason(), told.empty() || !told.back().quiet ? std::nullopt : std::optional(told.back().reason))
        << c.story;
  }
}

TEST(QuietTracker, ThePageIsToldQuietAndReason) {
  EXPECT_EQ(quiet_payload(kDndBegins), Json::parse(R"({"quiet": true, "reason": "do-not-disturb"})"));
  // A change that ends quiet still names its reason, while the state payload for no quiet has null
  // there.
  EXPECT_EQ(quiet_payload(kFullscreenEnds), Json::parse(R"({"quiet": false, "reason": "fullscreen"})"));
  EXPECT_EQ(quiet_state_payload(QuietReason::kFullscreen), Json::parse(R"({"quiet": true, "reason": "fullscreen"})"));
  EXPECT_EQ(quiet_state_payload(std::nullopt), Json::parse(R"({"quiet": false, "reason": null})"));
}

}  // namespace
}  // namespace stillwander
