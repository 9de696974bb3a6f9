#include "shell/services/image_service.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/image_decoder.h"
#include "shell/runtime/reply_on_task_pool.h"
#include "shell/runtime/shell_state.h"
#include "web/bridge/command_args.h"

namespace nuvri {
namespace {

using Image = std::shared_ptr<const ImageResource>;

// Far above any icon, and small enough that a page cannot make the shell
// read a whole disk image into memory.
constexpr std::uint64_t kMaxImageFileBytes = 64ull * 1024 * 1024;

std::string error_text(int error) { return std::error_code(error, std::generic_category()).message(); }

std::expected<Image, std::string> from_rgba(std::vector<std::uint8_t> rgba, std::uint32_t width, std::uint32_t height) {
  if (width == 0 || height == 0) return std::unexpected(std::string("an image must be at least 1 x 1 pixels"));
  const std::uint64_t needed = std::uint64_t{width} * height * 4;
  if (rgba.size() != needed) {
    return std::unexpected("the RGBA data of a " + std::to_string(width) + " x " + std::to_string(height) +
                           " image must be " + std::to_string(needed) + " bytes, not " + std::to_string(rgba.size()));
  }
  return std::make_shared<const ImageResource>(std::move(rgba), width, height);
}

std::expected<Image, std::string> decode(std::span<const std::uint8_t> bytes) {
  auto decoded = platform::decode_image(bytes);
  if (!decoded) return std::unexpected(std::move(decoded.error()));
  return std::make_shared<const ImageResource>(std::move(decoded->rgba), decoded->width, decoded->height);
}

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// The path comes from a page, so only what it names as a plain file is
// read: the type is checked on the opened file itself (no swap between a
// check and the read), and opening does not wait on a FIFO or take a terminal.
std::expected<std::vector<std::uint8_t>, std::string> read_image_file(const std::string& path) {
  if (path.empty() || !std::filesystem::path(path).is_absolute()) {
    return std::unexpected("the image path must be absolute: `" + path + "`");
  }
  const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (file.get() < 0) return std::unexpected("cannot open the image `" + path + "`: " + error_text(errno));
  struct stat status {};
  if (::fstat(file.get(), &status) != 0) {
    return std::unexpected("cannot read the image `" + path + "`: " + error_text(errno));
  }
  if (!S_ISREG(status.st_mode)) return std::unexpected("the image `" + path + "` is not a regular file");
  if (static_cast<std::uint64_t>(status.st_size) > kMaxImageFileBytes) {
    return std::unexpected("the image `" + path + "` is larger than " + std::to_string(kMaxImageFileBytes) + " bytes");
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(status.st_size));
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    const ssize_t count = ::read(file.get(), bytes.data() + filled, bytes.size() - filled);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return std::unexpected("cannot read the image `" + path + "`: " + error_text(errno));
    if (count == 0) break;  // the file shrank while being read
    filled += static_cast<std::size_t>(count);
  }
  bytes.resize(filled);
  return bytes;
}

std::expected<Image, std::string> from_path(const std::string& path) {
  auto bytes = read_image_file(path);
  if (!bytes) return std::unexpected(std::move(bytes.error()));
  return decode(*bytes);
}

Image find_image(const ResourceTable& images, ResourceId rid) { return images.get<const ImageResource>(rid); }

std::string image_not_found(ResourceId rid) { return "no image has the resource id " + std::to_string(rid); }

// A made image's reply: its resource id, once the table holds it.
BridgeReply kept(ResourceTable& images, std::expected<Image, std::string> made) {
  if (!made) return BridgeReply::error(std::move(made.error()));
  // The table holds Resource; the image stays immutable behind it.
  return BridgeReply::ok(images.add(std::const_pointer_cast<ImageResource>(std::move(*made))));
}

// Each command answers with the image's resource id, its pixels or its size.
void run(const ServiceCall& call, Reply& reply) {
  const std::string_view command = call.command;
  const BridgeBody& body = call.call.body;
  ResourceTable& images = call.shell.resources();
  const auto fail = [&reply](std::string text) { reply(BridgeReply::error(std::move(text))); };
  const auto keep = [&](std::expected<Image, std::string> made) { reply(kept(images, std::move(made))); };
  // Reading and decoding a file of up to kMaxImageFileBytes takes long
  // enough to be felt by every page if it ran on the main loop.
  const auto keep_on_task_pool = [&](auto make) {
    reply_on_task_pool(call.shell.tasks(), reply, [&images, make = std::move(make)] { return kept(images, make()); });
  };

  if (command == "new") {
    auto rgba = read_arg<std::vector<std::uint8_t>>(command, "rgba", body);
    if (!rgba) return fail(std::move(rgba.error()));
    auto width = read_arg<std::uint32_t>(command, "width", body);
    if (!width) return fail(std::move(width.error()));
    auto height = read_arg<std::uint32_t>(command, "height", body);
    if (!height) return fail(std::move(height.error()));
    return keep(from_rgba(std::move(*rgba), *width, *height));
  }
  if (command == "from_bytes") {
    auto bytes = read_arg<std::vector<std::uint8_t>>(command, "bytes", body);
    if (!bytes) return fail(std::move(bytes.error()));
    return keep_on_task_pool([bytes = std::move(*bytes)] { return decode(bytes); });
  }
  if (command == "from_path") {
    auto path = read_arg<std::string>(command, "path", body);
    if (!path) return fail(std::move(path.error()));
    return keep_on_task_pool([path = std::move(*path)] { return from_path(path); });
  }
  // rgba, size
  auto rid = read_arg<ResourceId>(command, "rid", body);
  if (!rid) return fail(std::move(rid.error()));
  const Image image = find_image(images, *rid);
  if (!image) return fail(image_not_found(*rid));
  if (command == "rgba") return reply(BridgeReply::ok_raw(image->rgba()));
  reply(BridgeReply::ok({{"width", image->width()}, {"height", image->height()}}));
}

class ImageService final : public Service {
 public:
  std::string_view name() const override { return "image"; }

  bool handle(const ServiceCall& call, Reply& reply) override {
    const std::string_view command = call.command;
    if (command != "new" && command != "from_bytes" && command != "from_path" && command != "rgba" &&
        command != "size") {
      return false;
    }
    run(call, reply);
    return true;
  }
};

}  // namespace

std::unique_ptr<Service> make_image_service() { return std::make_unique<ImageService>(); }

std::expected<Image, std::string> image_from_json(std::string_view command, std::string_view key,
                                                  const nlohmann::json& value, const ResourceTable& images) {
  const BridgeBody body = nlohmann::json{{key, value}};
  if (value.is_number()) {
    auto rid = read_arg<ResourceId>(command, key, body);
    if (!rid) return std::unexpected(std::move(rid.error()));
    if (Image image = find_image(images, *rid)) return image;
    return std::unexpected(image_not_found(*rid));
  }
  if (value.is_string()) return from_path(value.get<std::string>());
  if (value.is_array()) {
    auto bytes = read_arg<std::vector<std::uint8_t>>(command, key, body);
    if (!bytes) return std::unexpected(std::move(bytes.error()));
    return decode(*bytes);
  }
  if (value.is_object()) {
    auto rgba = read_arg<std::vector<std::uint8_t>>(command, "rgba", BridgeBody{value});
    if (!rgba) return std::unexpected(std::move(rgba.error()));
    auto width = read_arg<std::uint32_t>(command, "width", BridgeBody{value});
    if (!width) return std::unexpected(std::move(width.error()));
    auto height = read_arg<std::uint32_t>(command, "height", BridgeBody{value});
    if (!height) return std::unexpected(std::move(height.error()));
    return from_rgba(std::move(*rgba), *width, *height);
  }
  return std::unexpected(invalid_args_error(
      command, key, invalid_type_reason(value, "an image resource id, path, file bytes or RGBA pixels")));
}

}  // namespace nuvri
