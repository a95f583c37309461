#include <cstdlib>
#include <string_view>
#include <utility>

#include "platform/devices.h"

namespace platform {

namespace {

// Language (and, for English, territory) prefixes of a locale name.
constexpr std::pair<std::string_view, int> kLocaleCountries[] = {
    {"de", 49}, {"fr", 33}, {"es", 34}, {"it", 39}, {"en_GB", 44},
};

class HostEnvironment : public Environment {
 public:
  std::string Get(const std::string& name) override {
    const char* value = std::getenv(name.c_str());
    return value == nullptr ? std::string() : std::string(value);
  }

  // The locale the C library would use for messages: LC_ALL overrides
  // LC_MESSAGES, which overrides LANG.
  int CountryCode() override {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
      const std::string value = Get(variable);
      if (!value.empty()) return CountryFromLocale(value);
    }
    return 1;
  }
};

}  // namespace

int CountryFromLocale(const std::string& locale) {
  const std::string_view name(locale);
  for (const auto& [prefix, country] : kLocaleCountries) {
    if (!name.starts_with(prefix)) continue;
    // "de" must be the whole language part: "de_AT", "de.UTF-8", "de", not "dev".
    const std::string_view rest = name.substr(prefix.size());
    if (rest.empty() || rest.front() == '_' || rest.front() == '.' || rest.front() == '@') {
      return country;
    }
  }
  return 1;
}

std::unique_ptr<Environment> MakeHostEnvironment() {
  return std::make_unique<HostEnvironment>();
}

}  // namespace platform
