// Who is asking for an update: the running version and the platform that a release must serve.
#pragma once

#include <string>

namespace stillwander {

struct UpdaterIdentity {  // the Linux build: {config::version(), "linux", "x86_64"}
  std::string current_version, target, arch;
  std::string platform_key() const { return target + "-" + arch; }  // e.g. "linux-x86_64"
};

}  // namespace stillwander
