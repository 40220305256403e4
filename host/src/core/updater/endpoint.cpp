/*
 * Builds a request address by replacing the placeholders in a template, in table order, with the
 * asking build's version, target and architecture.
 */
#include "core/updater/endpoint.hpp"

#include <utility>

namespace stillwander {
namespace {

void replace_all(std::string& text, std::string_view placeholder, std::string_view value) {
  // The search resumes after the inserted value, so a value that contains its own placeholder is
  // not expanded again and cannot loop forever.
  for (std::size_t at = text.find(placeholder); at != std::string::npos;
       at = text.find(placeholder, at + value.size())) {
    text.replace(at, placeholder.size(), value);
  }
}

}  // namespace

std::string endpoint_url(std::string_view endpoint_template, const UpdaterIdentity& identity) {
  const std::pair<std::string_view, const std::string&> replacements[] = {
      {"%7B%7Bcurrent_version%7D%7D", identity.current_version},
      {"%7B%7Btarget%7D%7D", identity.target},
      {"%7B%7Barch%7D%7D", identity.arch},
      {"{{current_version}}", identity.current_version},
      {"{{target}}", identity.target},
      {"{{arch}}", identity.arch},
  };
  std::string url(endpoint_template);
  for (const auto& [placeholder, value] : replacements) replace_all(url, placeholder, value);
  return url;
}

}  // namespace stillwander
