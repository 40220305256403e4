#pragma once

#include <webkit2/webkit2.h>

#include "core/assets/asset_catalog.hpp"

namespace stillwander::platform {

// Serves the embedded UI files on our own scheme ("stillwander://localhost/<path>"). The handler
// only ever reads from the catalog: any page may send requests to the scheme, so a request
// must never cause anything to happen. The files are decompressed ahead of the first requests
// (see ServedFiles). `catalog` must outlive `context`.
void register_asset_scheme(WebKitWebContext* context, const AssetCatalog& catalog);

}  // namespace stillwander::platform
