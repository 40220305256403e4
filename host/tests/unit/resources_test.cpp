/*
 * Checks that ids drawn by two owners from one Resources never collide, and that close() succeeds
 * only when a registered closer owned the id.
 */
#include "core/resources/resources.hpp"

#include <gtest/gtest.h>

#include <set>

namespace stillwander {
namespace {

// Two services drawing ids from one table: every id is new, and closing reaches only its owner.
TEST(ResourcesTest, IdsAreUniqueAcrossServicesAndCloseReachesTheOwner) {
  Resources resources;
  std::set<ResourceId> stores, trays, closed_stores, closed_trays;
  // A closer answers true only while its set still holds the id, so closing the same id twice
  // fails the second time.
  const auto owner = [](std::set<ResourceId>& owned, std::set<ResourceId>& closed) {
    return [&owned, &closed](ResourceId id) { return owned.erase(id) > 0 && closed.insert(id).second; };
  };
  resources.add_closer(owner(stores, closed_stores));
  resources.add_closer(owner(trays, closed_trays));
  for (int i = 0; i < 3; ++i) {
    stores.insert(resources.next_id());
    trays.insert(resources.next_id());
  }
  const ResourceId tray = *trays.begin();
  const ResourceId store = *stores.begin();

  EXPECT_TRUE(resources.close(tray));
  EXPECT_TRUE(resources.close(store));
  EXPECT_FALSE(resources.close(tray));
  EXPECT_FALSE(resources.close(999));
  EXPECT_EQ(closed_trays, std::set{tray});
  EXPECT_EQ(closed_stores, std::set{store});
  // Six ids were drawn and two closed; the failed closes took nothing.
  EXPECT_EQ(stores.size() + trays.size(), 4u);
}

}  // namespace
}  // namespace stillwander
