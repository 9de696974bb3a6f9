// Build-time helper: renders the default window icon, two interlocking
// rounded rings (amber upper right, cyan lower left) on a transparent
// background, and writes its raw pixels: 32 x 32, 8-bit RGBA, straight alpha,
// rows top to bottom, no header.
//   nuvri_icon_pixels <out.rgba>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

namespace {

constexpr int size = 32;
// Samples per pixel edge: 8 x 8 sub-samples give smooth anti-aliased edges.
constexpr int grid = 8;

struct Rgb {
  double r, g, b;
};
constexpr Rgb amber{245, 166, 35};
constexpr Rgb cyan{38, 198, 218};

struct Ring {
  double cx, cy;
  Rgb color;
};
constexpr Ring cyan_ring{12.0, 20.0, cyan};
constexpr Ring amber_ring{20.0, 12.0, amber};

constexpr double half_side = 8.0;        // centre line of the stroke, from the ring's centre
constexpr double corner = 4.5;           // corner radius of that centre line
constexpr double half_stroke = 1.7;
constexpr double crossing_gap = 0.9;     // cleared around the upper ring where it crosses the lower one

// Signed distance from (x, y) to the ring's stroke: negative inside the stroke.
double ring_distance(const Ring& ring, double x, double y) {
  const double qx = std::abs(x - ring.cx) - (half_side - corner);
  const double qy = std::abs(y - ring.cy) - (half_side - corner);
  const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
  const double inside = std::min(std::max(qx, qy), 0.0);
  const double box = outside + inside - corner;
  return std::abs(box) - half_stroke;
}

std::uint8_t to_byte(double value) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 255.0)));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: nuvri_icon_pixels <out.rgba>\n");
    return 2;
  }
  std::vector<std::uint8_t> pixels;
  pixels.reserve(size * size * 4);
  for (int py = 0; py < size; ++py) {
    for (int px = 0; px < size; ++px) {
      double r = 0, g = 0, b = 0, covered = 0;
      for (int sy = 0; sy < grid; ++sy) {
        for (int sx = 0; sx < grid; ++sx) {
          const double x = px + (sx + 0.5) / grid;
          const double y = py + (sy + 0.5) / grid;
          // The rings cross twice, on the diagonal y = x: the amber ring lies
          // on top at the upper-left crossing and underneath at the lower-right
          // one, which is what makes them look linked rather than stacked.
          const bool amber_on_top = x + y < size;
          const Ring& upper = amber_on_top ? amber_ring : cyan_ring;
          const Ring& lower = amber_on_top ? cyan_ring : amber_ring;
          const double upper_distance = ring_distance(upper, x, y);
          const Rgb* color = nullptr;
          if (upper_distance < 0) {
            color = &upper.color;
          } else if (ring_distance(lower, x, y) < 0 && upper_distance > crossing_gap) {
            color = &lower.color;
          }
          if (color != nullptr) {
            r += color->r;
            g += color->g;
            b += color->b;
            covered += 1;
          }
        }
      }
      // Straight alpha: the colour is the average over the covered samples only.
      const double alpha = covered / (grid * grid);
      pixels.push_back(covered > 0 ? to_byte(r / covered) : 0);
      pixels.push_back(covered > 0 ? to_byte(g / covered) : 0);
      pixels.push_back(covered > 0 ? to_byte(b / covered) : 0);
      pixels.push_back(to_byte(alpha * 255.0));
    }
  }

  std::ofstream out(argv[1], std::ios::binary);
  out.write(reinterpret_cast<const char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
  if (!out) {
    std::fprintf(stderr, "nuvri_icon_pixels: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
