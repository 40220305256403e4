#pragma once

#include "core/bridge/dispatcher.hpp"
#include "core/store/store_service.hpp"

namespace stillwander {

// "plugin:store|..." over the store service:
//   load {path} -> rid, opening the file if needed;  get_store {path} -> rid, or null if not open;
//   get {rid, key} -> [value, exists];  set {rid, key, value} -> null;  has {rid, key} -> bool;
//   delete {rid, key} -> whether the key was there;  clear {rid}, reset {rid} -> null;
//   keys / values / entries {rid} -> arrays (entries as [[key, value], ...]);  length {rid};
//   reload {rid} -> null, the file read again;  save {rid} -> null, written now, a failure rejects.
// "plugin:resources|close" {rid} on a store saves it (a failure is only logged) and closes it.
// `stores` must outlive `dispatcher`.
void register_store_commands(Dispatcher& dispatcher, StoreService& stores);

}  // namespace stillwander
