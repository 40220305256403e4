#include "core/store/store_commands.hpp"

#include <functional>
#include <string>
#include <utility>

namespace stillwander {

namespace {

using StoreCommand = std::function<Json(Store&, const Args&)>;

Store& store_of(const StoreService& stores, const Args& args) {
  const auto id = args.required<ResourceId>("rid");
  Store* store = stores.find(id);
  if (!store) args.fail("rid", "names no open store (" + std::to_string(id) + ")");
  return *store;
}

Json as_array(const Json& cache, const std::function<Json(const std::string&, const Json&)>& element) {
  Json array = Json::array();
  for (const auto& [key, value] : cache.items()) array.push_back(element(key, value));
  return array;
}

const std::pair<const char*, StoreCommand> kStoreCommands[] = {
    {"get",
     [](Store& store, const Args& args) {
       const Json* value = store.find(args.required<std::string>("key"));
       return value ? Json::array({*value, true}) : Json::array({nullptr, false});
     }},
    {"set",
     [](Store& store, const Args& args) {
       store.set(args.required<std::string>("key"), args.value("value"));
       return Json();
     }},
    {"has", [](Store& store, const Args& args) { return Json(store.find(args.required<std::string>("key")) != nullptr); }},
    {"delete", [](Store& store, const Args& args) { return Json(store.remove(args.required<std::string>("key"))); }},
    {"clear",
     [](Store& store, const Args&) {
       store.clear();
       return Json();
     }},
    // A reset goes back to the store's defaults; this program gives its stores none, so a reset
    // empties the store just as clear does.
    {"reset",
     [](Store& store, const Args&) {
       store.clear();
       return Json();
     }},
    {"keys", [](Store& store, const Args&) { return as_array(store.cache(), [](auto& key, auto&) { return Json(key); }); }},
    {"values", [](Store& store, const Args&) { return as_array(store.cache(), [](auto&, auto& value) { return value; }); }},
    {"entries",
     [](Store& store, const Args&) {
       return as_array(store.cache(), [](auto& key, auto& value) { return Json::array({key, value}); });
     }},
    {"length", [](Store& store, const Args&) { return Json(store.cache().size()); }},
    {"reload",
     [](Store& store, const Args&) {
       store.reload();
       return Json();
     }},
    {"save",
     [](Store& store, const Args& args) {
       if (auto saved = store.save(); !saved) throw CommandError("Command " + args.command() + ": " + saved.error());
       return Json();
     }},
};

}  // namespace

void register_store_commands(Dispatcher& dispatcher, StoreService& stores) {
  dispatcher.add_sync("plugin:store|load", [&stores](const Args& args) {
    auto id = stores.load(args.required<std::string>("path"));
    if (!id) args.fail("path", id.error());
    return Json(*id);
  });
  dispatcher.add_sync("plugin:store|get_store", [&stores](const Args& args) {
    auto id = stores.find_open(args.required<std::string>("path"));
    if (!id) args.fail("path", id.error());
    return *id ? Json(**id) : Json();
  });
  for (const auto& [name, command] : kStoreCommands) {
    dispatcher.add_sync(std::string("plugin:store|") + name,
                        [&stores, &command](const Args& args) { return command(store_of(stores, args), args); });
  }
  dispatcher.add_sync("plugin:resources|close", [&stores](const Args& args) {
    const auto id = args.required<ResourceId>("rid");
    if (!stores.close(id)) args.fail("rid", "names no open resource (" + std::to_string(id) + ")");
    return Json();
  });
}

}  // namespace stillwander
