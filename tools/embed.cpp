// Build-time helper: writes the bytes of one file as a C++ array definition.
//   nuvri_embed_tool <input> <namespace> <symbol> <out.cpp> <out.h>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: nuvri_embed_tool <input> <namespace> <symbol> <out.cpp> <out.h>\n");
    return 2;
  }
  const std::string input = argv[1];
  const std::string ns = argv[2];
  const std::string symbol = argv[3];
  std::ifstream in(input, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "nuvri_embed_tool: cannot read %s\n", input.c_str());
    return 1;
  }
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};

  std::ofstream header(argv[5], std::ios::binary);
  header << "// Generated from " << input << "; do not edit.\n#pragma once\n#include <cstdint>\n#include <span>\n"
         << "namespace " << ns << " {\nextern const std::span<const std::uint8_t> " << symbol << ";\n}\n";

  std::ofstream source(argv[4], std::ios::binary);
  source << "// Generated from " << input << "; do not edit.\n#include \"" << symbol << ".h\"\n"
         << "namespace " << ns << " {\nnamespace {\nalignas(16) const std::uint8_t data[] = {";
  // A trailing zero keeps the array non-empty and lets text be read as a C string.
  std::size_t column = 0;
  for (const char c : bytes) {
    if (column++ % 24 == 0) source << "\n";
    source << static_cast<unsigned>(static_cast<unsigned char>(c)) << ",";
  }
  source << "0};\n}\nconst std::span<const std::uint8_t> " << symbol << "{data, " << bytes.size() << "};\n}\n";
  if (!header || !source) {
    std::fprintf(stderr, "nuvri_embed_tool: cannot write output\n");
    return 1;
  }
  return 0;
}
