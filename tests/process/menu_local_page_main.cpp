// The real start-up sequence with a local start page that listens for close
// requests: its own window's, or those of the listen target given (as the
// page API's JSON form) in the second argument. The page tells the loopback
// server at the origin given as the first argument what it hears:
// "/listening" once it listens, "/close-requested" for each request.
#include <brotli/encode.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/startup.h"

namespace {

std::vector<std::uint8_t> brotli(const std::string& text) {
  std::vector<std::uint8_t> out(BrotliEncoderMaxCompressedSize(text.size()) + 16);
  std::size_t size = out.size();
  if (!BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_TEXT, text.size(),
                             reinterpret_cast<const std::uint8_t*>(text.data()), &size, out.data())) {
    throw std::runtime_error("brotli compression failed");
  }
  out.resize(size);
  return out;
}

std::string listening_page(const std::string& origin, const std::string& target) {
  return R"(<!doctype html><html><head><meta charset="utf-8"><title>Listening</title><script>
const origin = )" + std::string("\"") + origin + "\"" + R"(;
const ping = (path) => fetch(origin + path, {mode: "no-cors", cache: "no-store"}).catch(() => {});
addEventListener("load", async () => {
  const target = )" + target + R"(;
  const options = target === null ? undefined : {target};
  await window.__SHELL__.event.listen("shell://close-requested", () => ping("/close-requested"), options);
  ping("/listening");
});
</script></head><body><p>listening</p></body></html>)";
}

}  // namespace

int main(int argc, char** argv) {
  const std::string origin = argc > 1 ? argv[1] : "http://127.0.0.1:9";
  const std::string target = argc > 2 ? argv[2] : "null";
  return nuvri::run_process([origin, target] {
    nuvri::AppContext context = nuvri::build_app_context();
    auto start = nuvri::Url::parse("shell://localhost/");
    if (!start) throw std::runtime_error(start.error());
    context.settings.application.windows.at(0).url = nuvri::AppSchemeUrl{*start};
    nuvri::AssetTable::CompressedAssets assets;
    assets.emplace("/index.html", brotli(listening_page(origin, target)));
    context.assets = nuvri::AssetTable(std::move(assets));
    return context;
  });
}
