#import <Foundation/Foundation.h>

#include "platform/paths.h"

namespace nuvri::platform {
namespace {

std::optional<std::string> absolute(NSString* path) {
  if (path == nil || ![path isAbsolutePath]) return std::nullopt;
  return std::string([path fileSystemRepresentation]);
}

// The user-domain folder AppKit knows for the kind, or nothing.
std::optional<std::string> user_folder(NSSearchPathDirectory kind) {
  NSArray<NSURL*>* urls = [[NSFileManager defaultManager] URLsForDirectory:kind inDomains:NSUserDomainMask];
  NSURL* url = urls.firstObject;
  if (url == nil || !url.fileURL) return std::nullopt;
  return absolute(url.path);
}

std::optional<std::string> below_library(NSString* child) {
  auto library = user_folder(NSLibraryDirectory);
  if (!library) return std::nullopt;
  return absolute([@(library->c_str()) stringByAppendingPathComponent:child]);
}

}  // namespace

// The Library folders of the user's domain. macOS has no per-user folder for
// programs, for runtime files or for templates, so those are absent.
std::optional<std::string> system_directory(SystemDirectory directory) {
  @autoreleasepool {
    switch (directory) {
      case SystemDirectory::audio: return user_folder(NSMusicDirectory);
      case SystemDirectory::cache: return user_folder(NSCachesDirectory);
      case SystemDirectory::config:
      case SystemDirectory::data:
      case SystemDirectory::local_data: return user_folder(NSApplicationSupportDirectory);
      case SystemDirectory::desktop: return user_folder(NSDesktopDirectory);
      case SystemDirectory::document: return user_folder(NSDocumentDirectory);
      case SystemDirectory::download: return user_folder(NSDownloadsDirectory);
      case SystemDirectory::executable: return std::nullopt;
      case SystemDirectory::font: return below_library(@"Fonts");
      case SystemDirectory::home: return absolute(NSHomeDirectory());
      case SystemDirectory::log: return below_library(@"Logs");
      case SystemDirectory::picture: return user_folder(NSPicturesDirectory);
      case SystemDirectory::public_share: return user_folder(NSSharedPublicDirectory);
      case SystemDirectory::resource: return absolute([NSBundle mainBundle].resourcePath);
      case SystemDirectory::runtime: return std::nullopt;
      case SystemDirectory::temp: return absolute(NSTemporaryDirectory());
      case SystemDirectory::template_files: return std::nullopt;
      case SystemDirectory::video: return user_folder(NSMoviesDirectory);
    }
    return std::nullopt;
  }
}

}  // namespace nuvri::platform
