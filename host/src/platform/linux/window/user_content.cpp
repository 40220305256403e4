/*
 * Turns the page scripts into WebKit user scripts and adds them to the content manager this object
 * owns, in the order they are listed. Scripts meant for the first page are also kept in a list,
 * which end_first_page() uses to take those same scripts out again.
 */
#include "platform/linux/window/user_content.hpp"

#include <string>
#include <vector>

#include "platform/linux/bridge/bridge_scripts.hpp"
#include "platform/linux/bridge/page_origin.hpp"

namespace stillwander::platform {
namespace {

// The allow-list as WebKit wants it: a null-terminated array of C strings.
class PatternList {
 public:
  PatternList() : patterns_(app_uri_patterns()) {
    for (const auto& pattern : patterns_) pointers_.push_back(pattern.c_str());
    pointers_.push_back(nullptr);
  }
  const char* const* get() const { return pointers_.data(); }

 private:
  std::vector<std::string> patterns_;
  // These point into the strings of patterns_, so that vector must not change once they are taken.
  // Two patterns give three entries, the last one null.
  std::vector<const char*> pointers_;
};

UserScriptPtr user_script(const PageScript& script, const PatternList& allowed) {
  constexpr auto frames = WEBKIT_USER_CONTENT_INJECT_TOP_FRAME;
  constexpr auto time = WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START;
  const char* source = script.source.c_str();
  // A named script world has its own JavaScript globals, so page code does not see what a bridge
  // script defines there.
  if (script.world == PageScript::World::bridge)
    return UserScriptPtr(webkit_user_script_new_for_world(source, frames, time, kBridgeWorld, allowed.get(), nullptr));
  return UserScriptPtr(webkit_user_script_new(source, frames, time, allowed.get(), nullptr));
}

}  // namespace

UserContent::UserContent(const PageScripts& scripts)
    : manager_(GObjectRef<WebKitUserContentManager>::adopt(webkit_user_content_manager_new())) {
  const PatternList allowed;
  for (const PageScript& script : scripts.all()) {
    UserScriptPtr added = user_script(script, allowed);
    webkit_user_content_manager_add_script(manager_.get(), added.get());
    // The manager holds its own reference, so a script not kept here stays installed when `added`
    // goes out of scope.
    if (script.first_page_only) first_page_only_.push_back(std::move(added));
  }
}

void UserContent::end_first_page() {
  for (const UserScriptPtr& script : first_page_only_)
    webkit_user_content_manager_remove_script(manager_.get(), script.get());
  first_page_only_.clear();
}

}  // namespace stillwander::platform
