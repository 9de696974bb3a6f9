// Build-time helper: compresses one asset file into one brotli stream, so the
// executable carries the page small and decompresses it per request.
//   nuvri_compress_asset <input> <output>
#include <brotli/encode.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: nuvri_compress_asset <input> <output>\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "nuvri_compress_asset: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::vector<std::uint8_t> input{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};

  std::vector<std::uint8_t> output(BrotliEncoderMaxCompressedSize(input.size()));
  // The bound is 0 only for inputs too large to bound; an empty input still needs a byte or two.
  if (output.empty()) output.resize(input.size() + 1024);
  std::size_t encoded_size = output.size();
  if (BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, input.size(),
                            input.data(), &encoded_size, output.data()) == BROTLI_FALSE) {
    std::fprintf(stderr, "nuvri_compress_asset: cannot compress %s\n", argv[1]);
    return 1;
  }
  output.resize(encoded_size);

  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(output.data()), static_cast<std::streamsize>(output.size()));
  if (!out) {
    std::fprintf(stderr, "nuvri_compress_asset: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
