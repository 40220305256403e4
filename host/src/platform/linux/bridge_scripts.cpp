#include "platform/linux/bridge_scripts.hpp"

#include <string>
#include <vector>

#include "platform/linux/glib_ptr.hpp"
#include "platform/linux/page_origin.hpp"

namespace stillwander::platform {
namespace {

constexpr const char* kHostFlagScript = "window.__STILLWANDER_HOST__ = true;";

// Runs in the bridge world. Only strings cross between worlds, so the page's request and the
// answer event both carry JSON text; the host answers with JSON text too, {ok, value} or
// {ok, error}, and rejects the promise only when it could not take the message at all.
constexpr const char* kRelayScript = R"JS((() => {
  const handler = window.webkit.messageHandlers.stillwander;
  const reply = (answer) =>
    document.dispatchEvent(new CustomEvent('stillwander:reply', { detail: JSON.stringify(answer) }));
  const idOf = (detail) => {
    try {
      return typeof detail === 'string' ? (JSON.parse(detail).id ?? null) : null;
    } catch {
      return null;
    }
  };
  const textOf = (error) => (error instanceof Error ? error.message : String(error));
  document.addEventListener('stillwander:invoke', (event) => {
    const id = idOf(event.detail);
    let answer;
    try {
      answer = handler.postMessage(event.detail);
    } catch (error) {
      reply({ id, ok: false, error: textOf(error) });
      return;
    }
    answer
      .then((text) => ({ ...JSON.parse(text), id }))
      .catch((error) => ({ id, ok: false, error: textOf(error) }))
      .then(reply);
  });
})();)JS";

using UserScriptPtr = GUniquePtr<WebKitUserScript, webkit_user_script_unref>;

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
  std::vector<const char*> pointers_;
};

}  // namespace

void add_bridge_scripts(WebKitUserContentManager* manager) {
  const PatternList allowed;
  UserScriptPtr flag(webkit_user_script_new(kHostFlagScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                            WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allowed.get(),
                                            nullptr));
  webkit_user_content_manager_add_script(manager, flag.get());

  UserScriptPtr relay(webkit_user_script_new_for_world(
      kRelayScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START,
      kBridgeWorld, allowed.get(), nullptr));
  webkit_user_content_manager_add_script(manager, relay.get());
}

}  // namespace stillwander::platform
