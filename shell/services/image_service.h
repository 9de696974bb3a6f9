#pragma once
#include <cstdint>
#include <expected>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "shell/runtime/resource_table.h"
#include "shell/bridge/service.h"

namespace nuvri {

// An image a page holds by resource id: 8-bit RGBA pixels, rows top to
// bottom. Immutable once made, so it may be read from any thread.
class ImageResource final : public Resource {
 public:
  ImageResource(std::vector<std::uint8_t> rgba, std::uint32_t width, std::uint32_t height)
      : rgba_(std::move(rgba)), width_(width), height_(height) {}
  const std::vector<std::uint8_t>& rgba() const { return rgba_; }
  std::uint32_t width() const { return width_; }
  std::uint32_t height() const { return height_; }

 private:
  std::vector<std::uint8_t> rgba_;
  std::uint32_t width_;
  std::uint32_t height_;
};

// The built-in "image" service: images made from RGBA pixels or decoded
// from PNG and ICO files, kept in the shell's resource table.
std::unique_ptr<Service> make_image_service();

// Argument `key` of `command` as the page API sends an image (its
// transformImage): the resource id of an image, an absolute file path, the
// bytes of a PNG or ICO file, or {rgba, width, height}. For the commands of
// other services that take an icon.
std::expected<std::shared_ptr<const ImageResource>, std::string> image_from_json(std::string_view command,
                                                                                 std::string_view key,
                                                                                 const nlohmann::json& value,
                                                                                 const ResourceTable& images);

}  // namespace nuvri
