// The app, path and resources services as a local page reaches them through
// the page API.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#if defined(__APPLE__)
#include <mach-o/dyld.h>
#endif

#include "shell/runtime/shell_state.h"
#include "tests/e2e/api_support.h"
#include "tests/e2e/page_fixtures.h"

namespace nuvri::testing {
namespace {

using nlohmann::json;

// Runs calls of the page API in a local page and compares the JSON that comes back with what the
// native side expects. outcome() turns a rejected promise into {error: ...}, so rows that succeed
// and rows that fail share one table. The expected folders are worked out at run time from the
// environment and the running executable, because they differ by machine and system. The resource
// test also works from the native side: it puts objects into the shell's tables and lets the page
// close them by number.
constexpr std::string_view kIdentifier = "zuz.edaderozoruruv.edezoza";

// An XDG base directory as the rules define it: the variable when it holds
// an absolute path, else the default below the home directory.
[[maybe_unused]] std::string xdg_home(const char* variable, std::string_view fallback) {
  // An empty or relative value counts as unset: the first character of "" is its terminator, not
  // '/'. With XDG_DATA_HOME=data the answer is therefore $HOME/.local/share.
  if (const char* value = std::getenv(variable); value && value[0] == '/') return value;
  return std::string(std::getenv("HOME")) + "/" + std::string(fallback);
}

// The home the system's folders derive from. Foundation reads
// CFFIXED_USER_HOME before anything else, HOME only last: a run without it
// would answer the user's own home, and the cases below fail.
std::string home_directory() {
#if defined(__APPLE__)
  if (const char* fixed = std::getenv("CFFIXED_USER_HOME"); fixed && fixed[0] == '/') return fixed;
#endif
  return std::getenv("HOME");
}

// The folder of this test program, where an executable outside a bundle
// keeps its resources.
std::string program_directory() {
#if defined(__APPLE__)
  // A zero size makes the first call fail and store the length the buffer needs, which the second
  // call then gets.
  std::uint32_t size = 0;
  _NSGetExecutablePath(nullptr, &size);
  std::string path(size, '\0');
  if (_NSGetExecutablePath(path.data(), &size) != 0) return {};
  // The buffer may be longer than the path, so it is cut at the first NUL; otherwise the padding
  // would stay part of the string handed to canonical().
  path.resize(std::strlen(path.c_str()));
  return std::filesystem::canonical(path).parent_path().string();
#else
  // The kernel keeps this link pointing at the running executable, so the answer does not depend
  // on the working directory or on argv.
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
#endif
}

// The base directories as each system lays them out: the Library folders on
// macOS (what Foundation answers), the XDG base directories elsewhere.
struct BaseDirectories {
  // On macOS data and config are the same folder; elsewhere each has its own variable, except
  // font, which lies below data.
  std::string data, config, cache, log, font;
};

BaseDirectories base_directories() {
#if defined(__APPLE__)
  const std::string library = home_directory() + "/Library";
  return {.data = library + "/Application Support",
          .config = library + "/Application Support",
          .cache = library + "/Caches",
          .log = library + "/Logs",
          .font = library + "/Fonts"};
#else
  // Kept in a variable because the font folder derives from it: XDG_DATA_HOME=/d gives /d and
  // /d/fonts.
  const std::string data = xdg_home("XDG_DATA_HOME", ".local/share");
  return {.data = data,
          .config = xdg_home("XDG_CONFIG_HOME", ".config"),
          .cache = xdg_home("XDG_CACHE_HOME", ".cache"),
          .log = xdg_home("XDG_STATE_HOME", ".local/state"),
          .font = data + "/fonts"};
#endif
}

class Services : public LocalPageSuite {
 protected:
  // The call's result, or {error: rejection}.
  static json outcome(std::string_view call) {
    // The await inside the try matters: returning the bare promise would let its rejection pass
    // the catch. The call is pasted in as source, so it must be an expression over app, core and
    // path.
    return eval("const { app, core, path } = window.__SHELL__; try { return await " + std::string(call) +
                "; } catch (error) { return { error }; }");
  }
};


TEST_F(Services, AppReportsTheIdentityAndTheShell) {
  const std::pair<std::string_view, json> cases[] = {
      {"app.getName()", "Quillmark Nuvri"},
      {"app.getVersion()", "0.1.0"},
      {"app.getIdentifier()", kIdentifier},
      {"app.getShellVersion()", "0.1.0"},
      {"app.getBundleType()", nullptr},  // a plain build, not a package
      {"app.supportsMultipleWindows()", true},
  };
  // The streamed call names the row that failed, since all rows share this line.
  for (const auto& [call, expected] : cases) EXPECT_EQ(outcome(call), expected) << call;
}

TEST_F(Services, AppListenersRegisterAndUnregister) {
  // The second unregister must reject. Its two handlers turn either result into a string, so a
  // wrong success reads "resolved" and makes again false. Only the start of the message is
  // compared because the channel id after it varies.
  EXPECT_EQ(eval(R"js(
    const listener = await window.__SHELL__.app.onBackButtonPress(() => {});
    const shape = { plugin: listener.plugin, event: listener.event, id: typeof listener.channelId };
    await listener.unregister();
    const again = await listener.unregister().then(() => "resolved", (error) => error);
    return { shape, again: again.startsWith("no listener with channel id ") };)js"),
            json({{"shape", {{"plugin", "app"}, {"event", "back-button"}, {"id", "number"}}}, {"again", true}}));
}

TEST_F(Services, PathOperations) {
  // Expected values follow lexical rules. In '/a//b/./c/../d/' the empty and '.' parts vanish and
  // '..' removes c, leaving /a/b/d; a leading '..' in a relative path stays, while '/..' stops at
  // the root. An absolute part restarts a join, so 'a', '/b', 'c' gives /b/c.
  const std::pair<std::string_view, json> cases[] = {
      {"path.basename('/a/b/report.txt')", "report.txt"},
      {"path.basename('/a/b/report.txt', '.txt')", "report"},
      {"path.basename('/a/b/')", "b"},
      {"path.basename('/')", {{"error", "Couldn't get the basename"}}},
      {"path.dirname('/a/b/c.txt')", "/a/b"},
      {"path.dirname('/a')", "/"},
      {"path.dirname('a')", ""},
      {"path.dirname('/')", {{"error", "Couldn't get the parent directory"}}},
      {"path.extname('archive.tar.gz')", "gz"},
      {"path.extname('/home/u/.profile')", {{"error", "Couldn't get the extension of the file"}}},
      {"path.isAbsolute('/a')", true},
      {"path.isAbsolute('a/b')", false},
      {"path.normalize('/a//b/./c/../d/')", "/a/b/d"},
      {"path.normalize('../a/../../b')", "../../b"},
      {"path.normalize('/..')", "/"},
      {"path.normalize('')", "."},
      {"path.join('a', 'b/', '../c', 'd.txt')", "a/c/d.txt"},
      {"path.join('a', '/b', 'c')", "/b/c"},
      {"path.resolve('/x', 'y', '..', 'z')", "/x/z"},
      {"path.basename(7)", {{"error", "invalid args `path` for command `basename`: invalid type: integer `7`, "
                                      "expected a borrowed string"}}},
  };
  for (const auto& [call, expected] : cases) EXPECT_EQ(outcome(call), expected) << call;

  // A relative path resolves against the working directory of the process, which the test shares
  // with the shell, so the expectation is computed here.
  EXPECT_EQ(outcome("path.resolve('rel')"), (std::filesystem::current_path() / "rel").string());
  EXPECT_EQ(eval("const { path } = window.__SHELL__; return [path.sep(), path.delimiter()];"), json({"/", ":"}));
}

TEST_F(Services, DirectoriesOfTheApplicationEndInItsIdentifier) {
  const BaseDirectories base = base_directories();
  const std::string suffix = "/" + std::string(kIdentifier);
  // Folders of the application are a base plus the suffix, while dataDir, homeDir and fontDir come
  // back bare. A relative path given to resolve_directory is appended after the identifier. The
  // last two rows must be refused: one climbs out of its base with '..', the other names a number
  // that is no base directory.
  const std::pair<std::string_view, json> cases[] = {
      {"path.appDataDir()", base.data + suffix},
      {"path.appLocalDataDir()", base.data + suffix},
      {"path.appConfigDir()", base.config + suffix},
      {"path.appCacheDir()", base.cache + suffix},
      {"path.appLogDir()", base.log + suffix},
      {"path.dataDir()", base.data},
      {"path.homeDir()", home_directory()},
      {"path.fontDir()", base.font},
      {"path.resourceDir()", program_directory()},
      {"core.invoke('plugin:path|resolve_directory', { directory: path.BaseDirectory.AppData, path: 'db/x.sqlite' })",
       base.data + suffix + "/db/x.sqlite"},
      {"path.resolveResource('../secret')",
       {{"error", "the path must stay inside the base directory: no `..` and no leading `/`"}}},
      {"core.invoke('plugin:path|resolve_directory', { directory: 99 })", {{"error", "unknown base directory 99"}}},
  };
  for (const auto& [call, expected] : cases) EXPECT_EQ(outcome(call), expected) << call;
}

// Carries no state: the test only asks whether a table still holds it.
struct Held final : Resource {};

TEST_F(Services, ResourcesCloseWhatThePageHolds) {
  ShellState& shell = harness_->shell();
  // One resource goes into each of three tables: the page's own window, the whole application, and
  // a window the page does not belong to.
  const ResourceId in_window = shell.window_resources("main").add(std::make_shared<Held>());
  const ResourceId in_app = shell.resources().add(std::make_shared<Held>());
  const ResourceId elsewhere = shell.window_resources("other").add(std::make_shared<Held>());
  // Wraps a bare number in a page-side handle, so the page can try to close an id it was never
  // given.
  const auto close = [](ResourceId rid) {
    return outcome("new core.Resource(" + std::to_string(rid) + ").close()");
  };
  EXPECT_EQ(close(in_window), nullptr);
  EXPECT_EQ(close(in_app), nullptr);
  EXPECT_EQ(shell.window_resources("main").get<Held>(in_window), nullptr);
  EXPECT_EQ(shell.resources().get<Held>(in_app), nullptr);
  // The first close removed the entry, so the same id must now be reported as unknown instead of
  // closing quietly again.
  EXPECT_EQ(close(in_window), json({{"error", "resource id " + std::to_string(in_window) + " not found"}}));
  // Another window's resources are not the page's to close.
  EXPECT_EQ(close(elsewhere), json({{"error", "resource id " + std::to_string(elsewhere) + " not found"}}));
  // The error alone would not prove that the entry survived, so the table is asked directly.
  EXPECT_NE(shell.window_resources("other").get<Held>(elsewhere), nullptr);
}

}  // namespace
}  // namespace nuvri::testing
