// Launching on macOS: the default application and named applications through
// NSWorkspace, programs given by path or found on PATH run and waited for,
// and files shown selected in the Finder.
#import <AppKit/AppKit.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#import "platform/cocoa/cocoa_web_strings.h"
#include "platform/common/launch_arguments.h"
#include "platform/common/program_lookup.h"
#include "platform/launcher.h"

extern char** environ;

namespace nuvri::platform {
namespace {

using cocoa::ns_string;

std::string error_text(NSError* error, const char* otherwise) {
  return error != nil ? cocoa::text_of(error.localizedDescription) : std::string(otherwise);
}

std::expected<NSURL*, std::string> url_of(const LaunchTarget& target) {
  if (target.kind == LaunchTargetKind::path) return [NSURL fileURLWithPath:ns_string(target.text)];
  NSURL* url = [NSURL URLWithString:ns_string(target.text)];
  if (url == nil || url.scheme == nil) return std::unexpected("not a URL: " + target.text);
  return url;
}

std::expected<WaitedLaunch, std::string> run_and_wait(std::vector<std::string> line) {
  std::vector<char*> argv;
  for (std::string& element : line) argv.push_back(element.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The program's output is not the shell's: nothing of it reaches the
  // shell's own standard streams.
  for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    posix_spawn_file_actions_addopen(&actions, stream, "/dev/null", stream == STDIN_FILENO ? O_RDONLY : O_WRONLY, 0);
  }
  pid_t child = 0;
  const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return std::unexpected(std::string(std::strerror(spawned)));
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return std::unexpected(std::string(std::strerror(errno)));
  }
  return WaitedLaunch{.command_line = std::move(line), .wait_status = status};
}

// An application the system knows by name or by bundle identifier.
NSURL* application_named(std::string_view name) {
  NSWorkspace* workspace = [NSWorkspace sharedWorkspace];
  NSString* text = ns_string(std::string(name));
  if (NSURL* by_identifier = [workspace URLForApplicationWithBundleIdentifier:text]) return by_identifier;
  // By name: the one lookup there is for it, deprecated since macOS 11
  // without a successor.
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wdeprecated-declarations"
  NSString* path = [workspace fullPathForApplication:text];
#pragma clang diagnostic pop
  return path != nil ? [NSURL fileURLWithPath:path] : nil;
}

std::expected<void, std::string> open_with_application(NSURL* application, NSURL* target) {
  NSWorkspace* workspace = [NSWorkspace sharedWorkspace];
  if (@available(macOS 10.15, *)) {
    __block NSError* failure = nil;
    dispatch_semaphore_t finished = dispatch_semaphore_create(0);
    [workspace openURLs:@[ target ]
        withApplicationAtURL:application
               configuration:[NSWorkspaceOpenConfiguration configuration]
           completionHandler:^(NSRunningApplication* opened, NSError* error) {
             (void)opened;
             failure = error;
             dispatch_semaphore_signal(finished);
           }];
    // The handler runs on a queue of the system's, never on this thread.
    dispatch_semaphore_wait(finished, DISPATCH_TIME_FOREVER);
    if (failure != nil) return std::unexpected(error_text(failure, "the application did not open it"));
    return {};
  }
  // Before 10.15 the same request is made synchronously (deprecated only
  // where the branch above runs).
  NSError* error = nil;
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wdeprecated-declarations"
  NSRunningApplication* opened = [workspace openURLs:@[ target ]
                                withApplicationAtURL:application
                                             options:NSWorkspaceLaunchDefault
                                       configuration:@{}
                                               error:&error];
#pragma clang diagnostic pop
  if (opened == nil) return std::unexpected(error_text(error, "the application did not open it"));
  return {};
}

}  // namespace

std::expected<void, std::string> open_with_default_application(const LaunchTarget& target) {
  @autoreleasepool {
    auto url = url_of(target);
    if (!url) return std::unexpected(std::move(url.error()));
    if (![[NSWorkspace sharedWorkspace] openURL:*url]) {
      return std::unexpected("no application opens " + target.text);
    }
    return {};
  }
}

std::expected<WaitedLaunch, std::string> open_with_program(std::string_view program, const LaunchTarget& target) {
  // A program proper runs with the target as its one argument and is waited for.
  const char* search_path = std::getenv("PATH");
  if (auto found = find_program(program, search_path != nullptr ? search_path : "/usr/bin:/bin")) {
    return run_and_wait(launch_command_line(std::move(*found), target));
  }
  @autoreleasepool {
    // Otherwise an application: it is handed the target, and the request,
    // not the application, is what is waited for.
    NSURL* application = application_named(program);
    if (application == nil) return std::unexpected("cannot find the application \"" + std::string(program) + "\"");
    auto url = url_of(target);
    if (!url) return std::unexpected(std::move(url.error()));
    if (auto opened = open_with_application(application, *url); !opened) return std::unexpected(opened.error());
    return WaitedLaunch{.command_line = {std::string(application.path.fileSystemRepresentation), target.text},
                        .wait_status = 0};
  }
}

std::expected<void, std::string> reveal_in_file_manager(std::span<const std::string> canonical_paths) {
  if (canonical_paths.empty()) return {};
  @autoreleasepool {
    NSMutableArray<NSURL*>* urls = [NSMutableArray array];
    for (const std::string& path : canonical_paths) [urls addObject:[NSURL fileURLWithPath:ns_string(path)]];
    // One request: the Finder shows them all selected, in as many windows
    // as their folders need.
    [[NSWorkspace sharedWorkspace] activateFileViewerSelectingURLs:urls];
    return {};
  }
}

}  // namespace nuvri::platform
