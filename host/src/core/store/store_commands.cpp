/*
 * Connects the store commands of the bridge to the store service. A path is exchanged for a
 * resource id first, by load or get_store; the remaining commands take that id as `rid`, and
 * on_store turns it into a Store before their own lambda runs. The handlers keep no state of their
 * own: content and pending saves live in the Store objects that the service owns. Bad arguments
 * are reported through args.fail, a failed write through a CommandError.
 */
#include "core/store/store_commands.hpp"

#include <functional>
#include <string>
#include <utility>

namespace stillwander {

namespace {

using StoreCommand = std::function<Json(Store&, const Args&)>;

// A command on the open store that the call's `rid` names.
Dispatcher::SyncHandler on_store(const StoreService& stores, StoreCommand command) {
  // The store is looked up on every call instead of being captured, so an id whose store has been
  // closed since is reported and no stale pointer is used.
  return [&stores, command = std::move(command)](const Args& args) {
    const auto id = args.required<ResourceId>("rid");
    Store* store = stores.find(id);
    // fail must not return here, as the next line dereferences the pointer.
    if (!store) args.fail("rid", "names no open store (" + std::to_string(id) + ")");
    return command(*store, args);
  };
}

// Elements follow the cache's own order, by name, so the results of keys, values and entries match
// index by index: a cache of b = 2 and a = 1 gives ["a","b"], [1,2] and [["a",1],["b",2]]. An
// empty cache gives [], not null.
Json as_array(const Json& cache, const std::function<Json(const std::string&, const Json&)>& element) {
  Json array = Json::array();
  for (const auto& [key, value] : cache.items()) array.push_back(element(key, value));
  return array;
}

// Named, unlike the other commands, because two table entries share it.
Json clear(Store& store, const Args&) {
  store.clear();
  return Json();
}

}  // namespace

void register_store_commands(Dispatcher& dispatcher, StoreService& stores) {
  dispatcher.add_service(
      "store", {
                   {"load",
                    [&stores](const Args& args) {
                      // Only a refused name fails, such as "../x.json"; a missing or damaged file
                      // still gets an id, for a store that starts empty.
                      auto id = stores.load(args.required<std::string>("path"));
                      if (!id) args.fail("path", id.error());
                      return Json(*id);
                    }},
                   {"get_store",
                    [&stores](const Args& args) {
                      auto id = stores.find_open(args.required<std::string>("path"));
                      if (!id) args.fail("path", id.error());
                      // Two layers are unwrapped: the outer one held a refused name, handled
                      // above, and the inner one is empty when the store is not open, which
                      // answers null.
                      return *id ? Json(**id) : Json();
                    }},
                   {"get", on_store(stores,
                                    [](Store& store, const Args& args) {
                                      const Json* value = store.find(args.required<std::string>("key"));
                                      // The flag tells a stored null from a missing key: [null,
                                      // true] against [null, false].
                                      return value ? Json::array({*value, true}) : Json::array({nullptr, false});
                                    })},
                   {"set", on_store(stores,
                                    [](Store& store, const Args& args) {
                                      store.set(args.required<std::string>("key"), args.value("value"));
                                      return Json();
                                    })},
                   {"has", on_store(stores,
                                    [](Store& store, const Args& args) {
                                      // Presence counts, not the value, so a key that holds null
                                      // gives true.
                                      return Json(store.find(args.required<std::string>("key")) != nullptr);
                                    })},
                   {"delete", on_store(stores,
                                       [](Store& store, const Args& args) {
                                         return Json(store.remove(args.required<std::string>("key")));
                                       })},
                   {"clear", on_store(stores, clear)},
                   // A reset goes back to the store's defaults; this program gives its stores none, so a
                   // reset empties the store just as clear does.
                   {"reset", on_store(stores, clear)},
                   {"keys", on_store(stores,
                                     [](Store& store, const Args&) {
                                       return as_array(store.cache(), [](auto& key, auto&) { return Json(key); });
                                     })},
                   {"values", on_store(stores,
                                       [](Store& store, const Args&) {
                                         return as_array(store.cache(), [](auto&, auto& value) { return value; });
                                       })},
                   {"entries", on_store(stores,
                                        [](Store& store, const Args&) {
                                          return as_array(store.cache(), [](auto& key, auto& value) {
                                            return Json::array({key, value});
                                          });
                                        })},
                   {"length", on_store(stores, [](Store& store, const Args&) { return Json(store.cache().size()); })},
                   {"reload", on_store(stores,
                                       [](Store& store, const Args&) {
                                         store.reload();
                                         return Json();
                                       })},
                   {"save", on_store(stores,
                                     [](Store& store, const Args& args) {
                                       // The failure concerns the disk and no argument, hence a
                                       // CommandError in place of args.fail. Timed saves have no
                                       // caller waiting and only log theirs.
                                       if (auto saved = store.save(); !saved)
                                         throw CommandError(command_failure(args.command(), saved.error()));
                                       return Json();
                                     })},
               });
}

}  // namespace stillwander
