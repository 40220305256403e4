/*
 * Runs AssetCatalog over small sets of embedded files built in memory. A request path is resolved
 * to a file, and serve() then adds the decompressed body and a media type, or an error text that
 * names what failed. The tests take these steps one by one, first resolving and listing, then
 * serving, typing and decompressing. Most use one shared set of files, while those about a missing
 * index page, round trips or damaged streams build their own.
 */
#include "core/assets/asset_catalog.hpp"

#include <gtest/gtest.h>

#include <random>

#include "test_support.hpp"

namespace stillwander {
namespace {

using testing::EmbeddedFixture;

const EmbeddedFixture& ui_build() {
  // Built once, on the first call, and kept until the program ends, so catalogs in several tests
  // can use the same files. The names are chosen to collide: /both.html and /both/index.html
  // compete for the request /both.
  static const EmbeddedFixture fixture{
      {"/index.html", "<!doctype html><div id=\"root\"></div>"},
      {"/notification-worker.js", "self.addEventListener('push', () => {});"},
      {"/assets/x.js", "console.log(1)"},
      {"/a b.txt", "spaced"},
      {"/docs/index.html", "<p>docs</p>"},
      {"/page.html", "<p>page</p>"},
      {"/both.html", "<p>file</p>"},
      {"/both/index.html", "<p>folder</p>"},
  };
  return fixture;
}

TEST(AssetCatalog, ResolvesRequestPaths) {
  const AssetCatalog catalog(ui_build().files());
  // A request that names no file is tried with ".html", then as a folder, and ends at /index.html.
  // So /docs/ loses its slash, /docs.html does not exist, and /docs/index.html answers. In
  // /docs%2F the slash appears only after decoding and stays, so no key matches and the index page
  // answers.
  const struct {
    const char* request;
    const char* served;  // nullptr: nothing is served
  } cases[] = {
      {"/", "/index.html"},
      {"", "/index.html"},
      {"/index.html", "/index.html"},
      {"index.html", "/index.html"},
      {"/settings", "/index.html"},
      {"/settings/", "/index.html"},
      {"/onboarding?x=1", "/index.html"},
      {"/notification-worker.js", "/notification-worker.js"},
      {"/assets/x.js", "/assets/x.js"},
      {"assets/x.js", "/assets/x.js"},
      {"/assets/missing.js", "/index.html"},
      {"/a%20b.txt", "/a b.txt"},
      {"/a b.txt", "/a b.txt"},
      {"/%61ssets/x%2Ejs", "/assets/x.js"},
      {"/docs", "/docs/index.html"},
      {"/docs/", "/docs/index.html"},
      {"/page", "/page.html"},
      {"/page/", "/page.html"},
      {"/both", "/both.html"},                    // the ".html" file before the folder's index
      {"/docs%2F", "/index.html"},                // the slash is dropped before decoding, not after
      {"/assets/x.js/", "/assets/x.js"},          // one trailing slash goes
      {"//", "/index.html"},                      // only one does
      {"/assets/../assets/x.js", "/index.html"},  // no path arithmetic: just an unknown key
      {"/%2e%2e/index.html", "/index.html"},
      {"/a%2", nullptr},  // a malformed escape answers nothing
      {"/a%zz.txt", nullptr},
      {"/%", nullptr},
  };
  for (const auto& c : cases) {
    const EmbeddedFile* file = catalog.resolve(c.request);
    if (!c.served) {
      EXPECT_EQ(file, nullptr) << c.request;
    } else {
      // ASSERT leaves the test here, since the next line reads through the pointer.
      ASSERT_NE(file, nullptr) << c.request;
      EXPECT_EQ(file->path, c.served) << c.request;
    }
  }
}

TEST(AssetCatalog, ListsTheKeyOfEveryFileInByteOrder) {
  const AssetCatalog catalog(ui_build().files());
  // Byte order puts the space (0x20) before letters, so "/a b.txt" comes before "/assets/x.js",
  // and '.' (0x2E) before '/' (0x2F), so "/both.html" comes before "/both/index.html". The fixture
  // declares its files in another order.
  const std::vector<std::string_view> expected{"/a b.txt",
                                               "/assets/x.js",
                                               "/both.html",
                                               "/both/index.html",
                                               "/docs/index.html",
                                               "/index.html",
                                               "/notification-worker.js",
                                               "/page.html"};
  EXPECT_EQ(catalog.paths(), expected);
  EXPECT_TRUE(AssetCatalog({}).paths().empty());
}

TEST(AssetCatalog, WithoutAPageSkeletonUnknownPathsFail) {
  // With no /index.html among the files, the last fallback has nothing to give, so even "/"
  // resolves to null and serve() reports the path as it was requested.
  const EmbeddedFixture only_script{{"/app.js", "1"}};
  const AssetCatalog catalog(only_script.files());
  EXPECT_EQ(catalog.resolve("/settings"), nullptr);
  EXPECT_EQ(catalog.resolve("/"), nullptr);
  const auto served = catalog.serve("/settings");
  ASSERT_FALSE(served.has_value());
  EXPECT_EQ(served.error(), "No embedded file answers /settings");
}

TEST(AssetCatalog, ServesDecompressedContentWithItsMediaType) {
  const AssetCatalog catalog(ui_build().files());
  // No file is called /settings, so the index page answers. Its type must come from the file
  // found, not from the request, which has no extension.
  const auto page = catalog.serve("/settings");
  ASSERT_TRUE(page.has_value()) << page.error();
  EXPECT_EQ(page->body, "<!doctype html><div id=\"root\"></div>");
  EXPECT_EQ(page->media_type, "text/html");

  const auto worker = catalog.serve("/notification-worker.js");
  ASSERT_TRUE(worker.has_value()) << worker.error();
  EXPECT_EQ(worker->body, "self.addEventListener('push', () => {});");
  EXPECT_EQ(worker->media_type, "text/javascript");
}

TEST(AssetCatalog, MediaTypeFollowsExtensionThenContent) {
  // The length is given because the data ends in two zero bytes; without it the string would stop
  // at the first one, after 8 bytes.
  const std::string binary("\x89PNG\r\n\x1a\n\0\0", 10);
  // Rows with empty content leave only the extension to decide, and /icon.ico keeps its own type
  // though its bytes begin like a PNG. Only the last extension counts: index.js.map is JSON, not a
  // script. With no known extension, valid UTF-8 with tabs and line ends is text. 0xC3 announces a
  // second byte that never comes, and 0xC0 0xAF spells '/' in two bytes where one is enough, so
  // both count as binary.
  const struct {
    const char* path;
    std::string content;
    const char* type;
  } cases[] = {
      {"/index.html", "", "text/html"},
      {"/INDEX.HTM", "", "text/html"},
      {"/assets/index-3f9a.js", "", "text/javascript"},
      {"/worker.mjs", "", "text/javascript"},
      {"/assets/index-77c1.css", "", "text/css"},
      {"/data.json", "", "application/json"},
      {"/assets/index.js.map", "", "application/json"},
      {"/logo.svg", "", "image/svg+xml"},
      {"/icon.png", binary, "image/png"},
      {"/icon.PNG", binary, "image/png"},
      {"/icon.ico", binary, "image/x-icon"},
      {"/font.woff2", binary, "font/woff2"},
      {"/photo.webp", binary, "image/webp"},
      {"/notes.txt", binary, "text/plain"},  // the extension wins over the content
      {"/LICENSE", "MIT License\r\n\tfree", "text/plain"},
      {"/v1.0/README", "plain words", "text/plain"},  // the dot is in the folder, not the name
      {"/notes.unknown", "Pause \xF0\x9F\x8E\xAF", "text/plain"},
      {"/blob.bin", binary, "application/octet-stream"},
      {"/blob", "\xC3", "application/octet-stream"},      // cut-off UTF-8
      {"/blob", "\xC0\xAF", "application/octet-stream"},  // overlong UTF-8
      {"/blob", "text\x01", "application/octet-stream"},  // control character
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AssetCatalog::media_type(c.path, c.content), c.type) << c.path;
  }
}

TEST(AssetCatalog, DecompressRoundTrips) {
  std::string noise(200'000, '\0');
  // The fixed seed gives the same bytes on every run, so a failure can be repeated.
  std::mt19937 random(7);
  for (auto& byte : noise) byte = static_cast<char>(random());
  // Three extremes: no bytes at all, 5003 bytes that are nearly all one letter, and noise that
  // hardly compresses.
  const EmbeddedFixture files{{"/empty.txt", ""}, {"/text.txt", std::string(5000, 'z') + "end"}, {"/noise.bin", noise}};
  for (const auto& file : files.files()) {
    const auto body = AssetCatalog::decompress(file);
    ASSERT_TRUE(body.has_value()) << file.path << ": " << body.error();
    EXPECT_EQ(body->size(), file.size) << file.path;
  }
  // Index 2 is /noise.bin, the third file declared above; the loop compares only sizes, this
  // compares the bytes.
  EXPECT_EQ(AssetCatalog::decompress(files.files()[2]).value(), noise);
}

TEST(AssetCatalog, DamagedStreamsAreReportedNotServed) {
  // The index page is present on purpose: a damaged file must give its own error and not fall back
  // to this page.
  EmbeddedFixture files{{"/index.html", "<p>0123456789</p>"}};
  auto corrupt = testing::brotli_compress("<p>0123456789</p>");
  corrupt.resize(corrupt.size() / 2);
  // The last argument is the declared decompressed size. "<p>0123456789</p>" has 3 + 10 + 4 = 17
  // bytes, so here the size is right and only the halved stream is at fault.
  files.add("/cut.html", corrupt, 17);
  files.add("/garbage.html", {0xFF, 0xFF, 0xFF, 0xFF}, 4);
  // These two streams are whole, but the declared size is wrong: 30 is more than the 17 bytes that
  // come out, 10 is fewer.
  files.add("/short.html", testing::brotli_compress("<p>0123456789</p>"), 30);
  files.add("/long.html", testing::brotli_compress("<p>0123456789</p>"), 10);

  const AssetCatalog catalog(files.files());
  const struct {
    const char* request;
    const char* error;
  } cases[] = {
      {"/cut.html", "Embedded file /cut.html is not a valid Brotli stream"},
      {"/garbage.html", "Embedded file /garbage.html is not a valid Brotli stream"},
      {"/short.html", "Embedded file /short.html decompresses to 17 bytes instead of 30"},
      {"/long.html", "Embedded file /long.html decompresses to more than 10 bytes"},
  };
  for (const auto& c : cases) {
    const auto served = catalog.serve(c.request);
    // The error may be read only when there is no value, so a file served by mistake ends the test
    // here.
    ASSERT_FALSE(served.has_value()) << c.request;
    EXPECT_EQ(served.error(), c.error);
  }
}

}  // namespace
}  // namespace stillwander
