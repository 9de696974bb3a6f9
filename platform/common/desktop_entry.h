#pragma once
// How a Linux desktop ties a running window to the desktop entry that
// launched it, and so to the entry's name and icon: a Wayland compositor by
// the toplevel's app_id, which must be the entry's id (its file name
// without ".desktop"); an X11 desktop by the class half of WM_CLASS, which
// must be the entry's StartupWMClass. The program gives both names on
// purpose rather than leaving them to the toolkit, which would derive them
// from the executable's file name. The installed files are written with the
// same names (packaging/linux/), which their tests check against this rule.
#include <string>

namespace nuvri {
struct AppSettings;
}

namespace nuvri::platform {

struct DesktopEntryNames {
  // The entry's id: its file is "<id>.desktop"; the metainfo's component id,
  // its launchable and the icon's name in the theme are this text too.
  std::string id;
  // The class of every X11 window of the program, the entry's StartupWMClass.
  std::string window_class;

  // The app_id of every Wayland toplevel of the program.
  const std::string& app_id() const { return id; }
  std::string file_name() const { return id + ".desktop"; }

  friend bool operator==(const DesktopEntryNames&, const DesktopEntryNames&) = default;
};

// The entry is named by the application's identifier; windows carry the
// product name as their class, or the identifier where no product name is
// set (the toolkit would otherwise make one up from the executable's name).
DesktopEntryNames desktop_entry_names(const AppSettings& settings);

}  // namespace nuvri::platform
