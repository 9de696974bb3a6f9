// Build-time tool: writes the bundle's Info.plist from the compiled-in settings.
//   nuvri_make_info_plist <service origin> <executable file name> <icon file name> <output> [<built for system>]
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "packaging/macos/info_plist.h"
#include "settings/app_settings.h"

int main(int argc, char** argv) {
  if (argc != 5 && argc != 6) {
    std::cerr << "usage: " << argv[0] << " <service origin> <executable> <icon> <output> [<built for system>]\n";
    return 2;
  }
  // The origin only completes the settings as the program makes them; the
  // property list holds nothing of it.
  const auto settings = nuvri::make_app_settings(argv[1]);
  if (!settings) {
    std::cerr << argv[0] << ": " << settings.error() << "\n";
    return 1;
  }
  const auto plist = nuvri::make_info_plist(*settings, {.executable = argv[2], .icon = argv[3], .built_for_system = argc == 6 ? argv[5] : ""});
  if (!plist) {
    std::cerr << argv[0] << ": " << plist.error() << "\n";
    return 1;
  }
  const std::string output = argv[4];
  std::ofstream out(output, std::ios::binary | std::ios::trunc);
  out << *plist;
  out.close();
  if (!out) {
    std::cerr << argv[0] << ": cannot write " << output << "\n";
    std::remove(output.c_str());
    return 1;
  }
  return 0;
}
