#pragma once
// Plain values that a window's settings and the platform interface both
// carry. They live here, below both, because settings/ depends on nothing
// and the platform interface names them again (platform.h).
namespace nuvri {

// A point in logical (device-independent) units.
struct LogicalPosition {
  double x = 0;
  double y = 0;
  friend bool operator==(const LogicalPosition&, const LogicalPosition&) = default;
};

enum class Theme { light, dark };

}  // namespace nuvri
