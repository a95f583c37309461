/*
 * Checks how the country number is derived from a locale name, and how the host environment
 * answers for variables, DOS version and country.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/devices.h"

namespace platform {
namespace {

TEST(EnvironmentTest, CountryFromLocale) {
  // The language decides, not the region: de_AT gives 49 like de_DE. English is split, and an
  // unlisted language gives 1. "dev" shows that the language must match whole.
  const std::pair<const char*, int> cases[] = {
      {"de_DE.UTF-8", 49}, {"de_AT", 49}, {"de", 49},          {"fr_FR.UTF-8", 33}, {"fr_CA", 33},
      {"es_ES", 34},       {"it_IT", 39}, {"en_GB.UTF-8", 44}, {"en_US.UTF-8", 1},  {"C", 1},
      {"POSIX", 1},        {"", 1},       {"dev", 1},          {"de@euro", 49},     {"nl_NL", 1},
  };
  for (const auto& [locale, country] : cases)
    EXPECT_EQ(CountryFromLocale(locale), country) << locale;
}

TEST(EnvironmentTest, HostVariablesAndLocale) {
  auto environment = MakeHostEnvironment();
  setenv("KAMBRI_TEST_VARIABLE", "wert", 1);
  EXPECT_EQ(environment->Get("KAMBRI_TEST_VARIABLE"), "wert");
  unsetenv("KAMBRI_TEST_VARIABLE");
  EXPECT_EQ(environment->Get("KAMBRI_TEST_VARIABLE"), "");
  EXPECT_EQ(environment->DosVersion(), 622);

  const char* saved = std::getenv("LC_ALL");
  // The value is copied because setenv may invalidate the pointer from getenv.
  const std::string previous = saved != nullptr ? saved : "";
  setenv("LC_ALL", "fr_FR.UTF-8", 1);
  EXPECT_EQ(environment->CountryCode(), 33);
  if (saved != nullptr) {
    setenv("LC_ALL", previous.c_str(), 1);
  } else {
    unsetenv("LC_ALL");
  }
}

}  // namespace
}  // namespace platform
