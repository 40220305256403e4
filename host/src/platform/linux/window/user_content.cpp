/*
 * Builds the content manager that carries the page scripts into a web view. One list of the app's
 * URL patterns is made first, then each script is wrapped with it and added in the order `scripts`
 * gives.
 */
#include "platform/linux/window/user_content.hpp"

#include <string>
#include <vector>

#include "platform/linux/bridge/bridge_scripts.hpp"
#include "platform/linux/window/page_origin.hpp"

namespace stillwander::platform {
namespace {

using UserScriptPtr = GUniquePtr<WebKitUserScript, webkit_user_script_unref>;

// The allow-list as WebKit wants it: a null-terminated array of C strings.
class PatternList {
 public:
  PatternList() : patterns_(app_uri_patterns()) {
    // The pointers borrow from the strings, so `patterns_` must be complete and stay unchanged:
    // growing it could move the strings and leave pointers dangling.
    for (const auto& pattern : patterns_) pointers_.push_back(pattern.c_str());
    pointers_.push_back(nullptr);
  }
  const char* const* get() const { return pointers_.data(); }

 private:
  std::vector<std::string> patterns_;
  std::vector<const char*> pointers_;
};

UserScriptPtr user_script(const PageScript& script, const PatternList& allowed) {
  constexpr auto frames = WEBKIT_USER_CONTENT_INJECT_TOP_FRAME;
  constexpr auto time = WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START;
  const char* source = script.source.c_str();
  // A script world has its own JavaScript globals but shares the DOM, so page code does not see a
  // bridge script's variables.
  if (script.world == PageScript::World::bridge)
    return UserScriptPtr(webkit_user_script_new_for_world(source, frames, time, kBridgeWorld, allowed.get(), nullptr));
  return UserScriptPtr(webkit_user_script_new(source, frames, time, allowed.get(), nullptr));
}

}  // namespace

GObjectRef<WebKitUserContentManager> user_content_with(const PageScripts& scripts) {
  auto manager = GObjectRef<WebKitUserContentManager>::adopt(webkit_user_content_manager_new());
  const PatternList allowed;
  for (const PageScript& script : scripts.all())
    webkit_user_content_manager_add_script(manager.get(), user_script(script, allowed).get());
  return manager;
}

}  // namespace stillwander::platform
