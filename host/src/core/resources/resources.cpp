/*
 * Finds a resource's owner by asking the registered closers, and lets the page close a resource
 * through that search. No table maps ids to owners: the closers' answers alone decide.
 */
#include "core/resources/resources.hpp"

#include <algorithm>
#include <string>

namespace stillwander {

bool Resources::close(ResourceId id) const {
  // Asks in order of registration and stops at the first closer that answers true, so later ones
  // never see the id.
  return std::ranges::any_of(closers_, [id](const Closer& close) { return close(id); });
}

void register_resource_commands(Dispatcher& dispatcher, const Resources& resources) {
  dispatcher.add_service("resources", {
                                          {"close",
                                           [&resources](const Args& args) {
                                             const auto id = args.required<ResourceId>("rid");
                                             if (!resources.close(id))
                                               args.fail("rid", "names no open resource (" + std::to_string(id) + ")");
                                             return Json();
                                           }},
                                      });
}

}  // namespace stillwander
