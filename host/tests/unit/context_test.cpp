/*
 * Building of the application's context from the embedded UI files and the default icon is tested
 * here. A good build gathers the package data, permissions, updater settings, files and icon in
 * one value; a bad icon or a missing /index.html gives an error text instead. The refusal tests
 * vary one input and keep the other good, so the error can only come from the input under test.
 */
#include "core/context.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "test_support.hpp"

namespace stillwander {
namespace {

using testing::EmbeddedFixture;

// 4096 bytes are 32 x 32 pixels of 4 bytes each.
const std::vector<std::uint8_t> kIconPixels(4096, 0x7F);

TEST(CompiledContext, GathersConfigurationPermissionsFilesAndIcon) {
  const EmbeddedFixture files{{"/index.html", "<html></html>"}, {"/icon.png", "png"}};
  const auto context = build_context(files.files(), {32, 32, kIconPixels});
  ASSERT_TRUE(context.has_value()) << context.error();

  EXPECT_EQ(context->package.product_name, "Stillwander");
  EXPECT_EQ(context->package.version, STILLWANDER_VERSION);  // the project's, as CMake builds it in
  EXPECT_EQ(context->package.description, "Break Timer App for Productivity, Health & Focus");
  EXPECT_EQ(context->package.package_name, "stillwander");
  EXPECT_EQ(context->package.author, config::kAuthor);
  // An exact count, so granting or removing a permission means changing this number.
  EXPECT_EQ(context->permissions.granted().size(), 139u);
  EXPECT_EQ(context->updater.endpoints, config::updater_settings().endpoints);
  // The addresses are compared, not the pixels: the context refers to the caller's bytes, which
  // therefore have to outlive it.
  EXPECT_EQ(context->default_icon.rgba.data(), kIconPixels.data());
  // No embedded file has this path; it resolves to the page skeleton.
  ASSERT_NE(context->assets.resolve("/settings"), nullptr);
  EXPECT_EQ(context->assets.resolve("/settings")->path, "/index.html");
}

TEST(CompiledContext, RefusesAnIconThatIsNot32By32Rgba) {
  const EmbeddedFixture files{{"/index.html", "<html></html>"}};
  // These hold 1024, 4095 and 3072 bytes. The 64 x 16 case has the right 4096 bytes, so only its
  // dimensions can give it away.
  const std::vector<std::uint8_t> small(16 * 16 * 4), short_by_one(4095), rgb(32 * 32 * 3);
  const struct {
    RgbaImage icon;
    const char* error;
  } cases[] = {
      {{16, 16, small},
       "the default window icon is 16 x 16 pixels in 1024 bytes instead of 32 x 32 RGBA in 4096 bytes"},
      {{32, 32, short_by_one},
       "the default window icon is 32 x 32 pixels in 4095 bytes instead of 32 x 32 RGBA in 4096 bytes"},
      {{32, 32, rgb}, "the default window icon is 32 x 32 pixels in 3072 bytes instead of 32 x 32 RGBA in 4096 bytes"},
      {{64, 16, kIconPixels},
       "the default window icon is 64 x 16 pixels in 4096 bytes instead of 32 x 32 RGBA in 4096 bytes"},
  };
  for (const auto& c : cases) {
    const auto context = build_context(files.files(), c.icon);
    ASSERT_FALSE(context.has_value());
    EXPECT_EQ(context.error(), c.error);
  }
}

TEST(CompiledContext, RefusesFilesWithoutThePageSkeleton) {
  // No files at all, then names that come close: one too long, one too short, one without the
  // leading slash.
  for (const auto& files : {EmbeddedFixture{}, EmbeddedFixture{{"/index.html.html", "x"}, {"/index.htm", "x"}},
                            EmbeddedFixture{{"index.html", "x"}}}) {
    const auto context = build_context(files.files(), {32, 32, kIconPixels});
    ASSERT_FALSE(context.has_value());
    EXPECT_EQ(context.error(), "the embedded UI files hold no /index.html");
  }
}

}  // namespace
}  // namespace stillwander
