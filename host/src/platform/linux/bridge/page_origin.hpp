#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace stillwander::platform {

// Where the UI comes from: the embedded files on our own scheme, or in a development build the
// Vite dev server. Everything that trusts a page (the bridge, events, navigation) asks here.

// The address the main window opens for a page of the UI ("index.html").
std::string start_url(std::string_view page);

// True when `uri` is a page of our UI: on "stillwander://localhost/", or in a development
// build on the dev server.
bool is_app_uri(std::string_view uri);

// URL patterns in WebKit's user-content syntax that match exactly the pages of is_app_uri.
// (WebKit's patterns carry no port, so the dev server's pattern names its scheme and host.)
std::vector<std::string> app_uri_patterns();

}  // namespace stillwander::platform
