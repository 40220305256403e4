// Any request path the web view can ask for, and any bytes as an embedded file's compressed
// stream: a lookup finds an embedded file or nothing, serving gives exactly that file's bytes,
// and decompressing never writes past the recorded size.
#include <brotli/encode.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/assets/asset_catalog.hpp"
#include "fuzz_check.hpp"

namespace {

using namespace stillwander;

struct Fixture {
  struct Source {
    std::string path;
    std::string content;
    std::vector<std::uint8_t> brotli;
  };

  Fixture() {
    for (auto& source : sources) {
      source.brotli.resize(BrotliEncoderMaxCompressedSize(source.content.size()));
      std::size_t size = source.brotli.size();
      BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, source.content.size(),
                            reinterpret_cast<const std::uint8_t*>(source.content.data()), &size, source.brotli.data());
      source.brotli.resize(size);
      files.push_back({source.path, source.brotli, source.content.size()});
    }
  }

  std::vector<Source> sources = {
      {"/index.html", "<!doctype html><div id=root></div>", {}}, {"/assets/index-3f2a.js", "console.log('ui')", {}},
      {"/settings/index.html", "<p>settings</p>", {}},           {"/about.html", "<p>about</p>", {}},
      {"/fonts/a b.woff2", std::string("wOF2\0\1", 6), {}},
  };
  std::vector<EmbeddedFile> files;
};

const Fixture fixture;
const AssetCatalog catalog(fixture.files);

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view request(reinterpret_cast<const char*>(data), size);
  const EmbeddedFile* found = catalog.resolve(request);
  FUZZ_CHECK(!found || catalog.has(found->path));
  const auto served = catalog.serve(request);
  FUZZ_CHECK(served.has_value() == (found != nullptr));
  if (served) {
    for (const auto& source : fixture.sources) {
      if (source.path == found->path) FUZZ_CHECK(served->body == source.content);
    }
  }

  const EmbeddedFile stream{"/fuzzed.bin", {data, size}, 64};
  const auto body = AssetCatalog::decompress(stream);
  FUZZ_CHECK(!body || body->size() == stream.size);
  return 0;
}
