/*
 * Turns what logind says into two handler calls, asleep and locked. Each change of the bus name's
 * owner starts over: the old session is forgotten, then an asynchronous lookup yields a session
 * path, which is listened to and whose LockedHint is read. Sleep signals pass through regardless
 * of that lookup, lock signals only once it has succeeded.
 */
#include "platform/linux/presence/logind_watch.hpp"

#include <unistd.h>

#include <cstring>
#include <utility>

namespace stillwander::platform {

namespace {

constexpr const char* kName = "org.freedesktop.login1";
constexpr const char* kManagerPath = "/org/freedesktop/login1";
constexpr const char* kManager = "org.freedesktop.login1.Manager";
constexpr const char* kSession = "org.freedesktop.login1.Session";
// Session ids are short ("2", "c1"); anything longer, or not text, is not one.
constexpr std::size_t kMaxSessionIdBytes = 64;

bool is_session_id(const char* id) {
  // Null and empty are refused before strlen reads the text. The UTF-8 check is needed because
  // g_variant_new takes only valid UTF-8 for "s".
  return id && *id && std::strlen(id) <= kMaxSessionIdBytes && g_utf8_validate(id, -1, nullptr);
}

}  // namespace

LogindWatch::LogindWatch(GDBusConnection* system_bus, Handlers handlers)
    : handlers_(std::move(handlers)),
      login1_(system_bus, kName, {kManagerPath},
              {.owner_changed = [this](const std::string& owner) { owner_changed(owner); },
               .signal = [this](const OwnerSignal& signal) { heard(signal); }}) {}

void LogindWatch::owner_changed(const std::string& owner) {
  // A late answer from the previous owner would otherwise set a stale session. Emptying
  // locked_hint_ also makes heard() ignore lock signals until the next session is followed.
  finding_session_.cancel();
  locked_hint_.reset();
  session_.clear();
  if (!owner.empty()) return find_session(owner);
  // With logind gone no wake-up or unlock signal can come, so both states are ended here.
  handlers_.asleep(false);
  handlers_.locked(false);
}

void LogindWatch::find_session(const std::string& owner) {
  const char* id = g_getenv("XDG_SESSION_ID");
  const bool by_id = is_session_id(id);
  const LatestCall::Method method{kManagerPath, kManager, by_id ? "GetSession" : "GetSessionByPID"};
  GVariant* arguments = by_id ? g_variant_new("(s)", id) : g_variant_new("(u)", static_cast<guint32>(getpid()));
  finding_session_.start(login1_.bus(), owner, method, arguments, G_VARIANT_TYPE("(o)"),
                         [this](GVariant* reply, const char* error) {
                           if (!reply) return g_debug("no login session to follow the lock of: %s", error);
                           const char* path = nullptr;
                           // "&o" borrows the path from the reply; follow_session() copies it into
                           // session_.
                           g_variant_get(reply, "(&o)", &path);
                           follow_session(path);
                         });
}

void LogindWatch::follow_session(const char* path) {
  session_ = path;
  // Listening starts before the read, so a change in between is not missed.
  login1_.listen(session_);
  locked_hint_.emplace(login1_, PropertyFollower::Property{session_, kSession, "LockedHint", G_VARIANT_TYPE_BOOLEAN},
                       [this](GVariant* locked) { handlers_.locked(g_variant_get_boolean(locked)); });
  locked_hint_->read();
}

void LogindWatch::heard(const OwnerSignal& signal) {
  // Tested before the path check below, since the manager's signal does not come from the
  // session's path.
  if (signal.is(kManager, "PrepareForSleep", G_VARIANT_TYPE("(b)"))) {
    gboolean start = FALSE;
    g_variant_get(signal.parameters, "(b)", &start);
    return handlers_.asleep(start);
  }
  if (!locked_hint_ || signal.path != session_) return;
  if (signal.is(kSession, "Lock", G_VARIANT_TYPE_UNIT)) return handlers_.locked(true);
  if (signal.is(kSession, "Unlock", G_VARIANT_TYPE_UNIT)) return handlers_.locked(false);
  locked_hint_->heard(signal);
}

}  // namespace stillwander::platform
