/*
 * Turns RGBA pixels, encoded bytes or a file into an immutable image and keeps it in the shell's
 * resource table under an id the page uses afterwards. The sources meet in from_rgba or decode,
 * and kept stores the result and forms the reply. Commands that decode go through the task pool,
 * while the others answer within the call. image_from_json takes the same sources as one JSON
 * value for other services, works on the caller's thread and returns the image without adding it
 * to the table.
 */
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
#include "shell/services/service_args.h"
#include "shell/services/service_commands.h"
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
  // Four bytes a pixel: a 2 x 3 image needs 2 * 3 * 4 = 24 bytes. Both shorter and longer data are
  // refused, so that readers can find a pixel from the width alone.
  const std::uint64_t needed = std::uint64_t{width} * height * 4;
  if (rgba.size() != needed) {
    return std::unexpected("the RGBA data of a " + std::to_string(width) + " x " + std::to_string(height) +
                           " image must be " + std::to_string(needed) + " bytes, not " + std::to_string(rgba.size()));
  }
  return std::make_shared<const ImageResource>(std::move(rgba), width, height);
}

// Width and height come from the decoder together with the pixels, so the comparison in from_rgba
// is not repeated here.
std::expected<Image, std::string> decode(std::span<const std::uint8_t> bytes) {
  auto decoded = platform::decode_image(bytes);
  if (!decoded) return std::unexpected(std::move(decoded.error()));
  return std::make_shared<const ImageResource>(std::move(decoded->rgba), decoded->width, decoded->height);
}

// Closes the descriptor on every way out of read_image_file, including its early error returns. It
// cannot be copied, since two owners would close the same descriptor twice.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    // A failed open leaves a negative value here, and there is nothing to close.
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
  // A relative path would be resolved against the shell's working directory, which means nothing
  // to a page.
  if (path.empty() || !std::filesystem::path(path).is_absolute()) {
    return std::unexpected("the image path must be absolute: `" + path + "`");
  }
  const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (file.get() < 0) return std::unexpected("cannot open the image `" + path + "`: " + error_text(errno));
  struct stat status {};
  if (::fstat(file.get(), &status) != 0) {
    return std::unexpected("cannot read the image `" + path + "`: " + error_text(errno));
  }
  // Directories, devices, sockets and FIFOs end here. A symbolic link to a plain file passes,
  // because open has already followed it.
  if (!S_ISREG(status.st_mode)) return std::unexpected("the image `" + path + "` is not a regular file");
  // The limit itself is allowed: a file of 67108864 bytes is read, one byte more is refused.
  if (static_cast<std::uint64_t>(status.st_size) > kMaxImageFileBytes) {
    return std::unexpected("the image `" + path + "` is larger than " + std::to_string(kMaxImageFileBytes) + " bytes");
  }
  // The buffer is sized once from the checked status, so a file that grows during the read cannot
  // push past the limit; the added bytes are not read.
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(status.st_size));
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    // read may return less than was asked for. For a 10-byte file that yields 6 bytes first,
    // filled becomes 6 and the next call asks for the last 4.
    const ssize_t count = ::read(file.get(), bytes.data() + filled, bytes.size() - filled);
    // A signal arrived before any byte was read, so the same range is asked for again.
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return std::unexpected("cannot read the image `" + path + "`: " + error_text(errno));
    if (count == 0) break;  // the file shrank while being read
    filled += static_cast<std::size_t>(count);
  }
  // Cuts off the unread tail, which would otherwise reach the decoder as zero bytes. An empty file
  // gives an empty vector and no error here.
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

void fail(Reply& reply, std::string text) { reply(BridgeReply::error(std::move(text))); }

// Reading and decoding a file of up to kMaxImageFileBytes takes long enough
// to be felt by every page if it ran on the main loop.
template <typename Make>
void keep_on_task_pool(const ServiceCall& call, Reply& reply, Make make) {
  // The work may run after call has ended, so only the table is captured, by reference, and make
  // has to own its input. The table must outlive the queued work.
  ResourceTable& images = call.shell.resources();
  reply_on_task_pool(call.shell.tasks(), reply, [&images, make = std::move(make)] { return kept(images, make()); });
}

void new_image(const ServiceCall& call, Reply& reply) {
  auto rgba = arg<std::vector<std::uint8_t>>(call, "rgba");
  if (!rgba) return fail(reply, std::move(rgba.error()));
  auto width = arg<std::uint32_t>(call, "width");
  if (!width) return fail(reply, std::move(width.error()));
  auto height = arg<std::uint32_t>(call, "height");
  if (!height) return fail(reply, std::move(height.error()));
  // The pixels are already decoded and only their size is left to check, so this answers at once
  // instead of using the task pool.
  reply(kept(call.shell.resources(), from_rgba(std::move(*rgba), *width, *height)));
}

void from_bytes(const ServiceCall& call, Reply& reply) {
  auto bytes = arg<std::vector<std::uint8_t>>(call, "bytes");
  if (!bytes) return fail(reply, std::move(bytes.error()));
  keep_on_task_pool(call, reply, [bytes = std::move(*bytes)] { return decode(bytes); });
}

void from_file(const ServiceCall& call, Reply& reply) {
  auto path = arg<std::string>(call, "path");
  if (!path) return fail(reply, std::move(path.error()));
  // The path is checked inside the task as well, so a relative path is also reported through the
  // later reply.
  keep_on_task_pool(call, reply, [path = std::move(*path)] { return from_path(path); });
}

// The image the argument `rid` names.
std::expected<Image, std::string> image_arg(const ServiceCall& call) {
  auto rid = arg<ResourceId>(call, "rid");
  if (!rid) return std::unexpected(std::move(rid.error()));
  // The shared pointer keeps the image alive for the caller even if its id leaves the table in the
  // meantime.
  Image image = find_image(call.shell.resources(), *rid);
  if (!image) return std::unexpected(image_not_found(*rid));
  return image;
}

void rgba(const ServiceCall& call, Reply& reply) {
  auto image = image_arg(call);
  if (!image) return fail(reply, std::move(image.error()));
  reply(BridgeReply::ok_raw((*image)->rgba()));
}

void size(const ServiceCall& call, Reply& reply) {
  auto image = image_arg(call);
  if (!image) return fail(reply, std::move(image.error()));
  reply(BridgeReply::ok({{"width", (*image)->width()}, {"height", (*image)->height()}}));
}

constexpr NamedCommand<CommandHandler> kCommands[] = {
    {"new", new_image}, {"from_bytes", from_bytes}, {"from_path", from_file}, {"rgba", rgba}, {"size", size},
};

class ImageService final : public Service {
 public:
  std::string_view name() const override { return "image"; }
  bool handle(const ServiceCall& call, Reply& reply) override { return run_command(kCommands, call, reply); }
};

}  // namespace

std::unique_ptr<Service> make_image_service() { return std::make_unique<ImageService>(); }

std::expected<Image, std::string> image_from_json(std::string_view command, std::string_view key,
                                                  const nlohmann::json& value, const ResourceTable& images) {
  // Wraps the bare value as an argument object, so that read_arg can convert it and report errors
  // under the caller's key: key "icon" with value 7 becomes {"icon": 7}.
  const BridgeBody body = nlohmann::json{{key, value}};
  if (value.is_number()) {
    auto rid = read_arg<ResourceId>(command, key, body);
    if (!rid) return std::unexpected(std::move(rid.error()));
    if (Image image = find_image(images, *rid)) return image;
    return std::unexpected(image_not_found(*rid));
  }
  // The file is read and decoded before this returns, so a caller on the main loop waits for it.
  if (value.is_string()) return from_path(value.get<std::string>());
  if (value.is_array()) {
    auto bytes = read_arg<std::vector<std::uint8_t>>(command, key, body);
    if (!bytes) return std::unexpected(std::move(bytes.error()));
    return decode(*bytes);
  }
  if (value.is_object()) {
    // The three fields are read from the object itself under their own names, not under key, and
    // pass the same size check as the "new" command.
    auto rgba = read_arg<std::vector<std::uint8_t>>(command, "rgba", BridgeBody{value});
    if (!rgba) return std::unexpected(std::move(rgba.error()));
    auto width = read_arg<std::uint32_t>(command, "width", BridgeBody{value});
    if (!width) return std::unexpected(std::move(width.error()));
    auto height = read_arg<std::uint32_t>(command, "height", BridgeBody{value});
    if (!height) return std::unexpected(std::move(height.error()));
    return from_rgba(std::move(*rgba), *width, *height);
  }
  // null and booleans end up here. A caller for which null means "no image" has to handle it
  // before calling, as the menu service does.
  return std::unexpected(invalid_args_error(
      command, key, invalid_type_reason(value, "an image resource id, path, file bytes or RGBA pixels")));
}

}  // namespace nuvri
