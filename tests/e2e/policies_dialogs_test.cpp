// Script dialogs, file inputs and camera/microphone requests in the real
// engine: what appears on the screen, what the page gets back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/testing/probe.h"
#include "tests/e2e/policies_support.h"
#include "tests/e2e/shell_harness.h"
#include "tests/support/loopback_server.h"

namespace nuvri::testing {
namespace {

using namespace std::chrono_literals;

using platform::testing::visible_file_chooser;
using platform::testing::visible_message_dialog;

class RequestPolicies : public LoopbackPageTest {
 protected:
  // Keys go to the window that has the focus, as a user's would: typed
  // before the window has it, they would go elsewhere or nowhere.
  void keys_to(const ShownWindow& window, const std::vector<std::string>& keys) {
    ASSERT_TRUE(platform::testing::activate(shell_->shell().loop(), window));
    platform::testing::press_keys(shell_->shell().loop(), keys);
  }
};

TEST_F(RequestPolicies, ScriptDialogsShowNothingAndAnswerAtOnce) {
  open("/dialogs", "<!doctype html><title>dialogs</title><p>dialogs</p>");
  struct Case {
    const char* call;
    nlohmann::json answer;
  };
  const std::vector<Case> cases{
      {"alert('Saved')", nullptr},  // undefined, as after OK
      {"confirm('Delete everything?')", false},
      {"prompt('Your name?', 'a default')", nullptr},
      {"prompt('Your name?')", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    EXPECT_EQ(shell_->eval(std::string("return ") + c.call + ";", 5s), c.answer);
    shell_->pump_for(300ms);
    EXPECT_EQ(windows_of_this_process(), 1u);
    EXPECT_FALSE(platform::testing::any_dialog_visible());
  }
}

TEST_F(RequestPolicies, LeavingAPageThatAsksBeforeUnloadGoesAhead) {
  server_.serve("/next", "<!doctype html><title>next</title><p>next</p>");
  open("/leaving", R"(<!doctype html><title>leaving</title>
    <p id="spot" style="padding:40px">click here first</p>
    <script>addEventListener('beforeunload', (event) => { event.preventDefault(); event.returnValue = 'stay'; });</script>)");
  // The engine asks before unloading only after the user has interacted.
  click("#spot");
  shell_->eval("setTimeout(() => { location.href = '/next'; }, 0); return null;");
  EXPECT_TRUE(shell_->wait_loaded(server_.origin() + "/next"));
  EXPECT_EQ(windows_of_this_process(), 1u);
}

class FileInputs : public RequestPolicies {
 protected:
  void SetUp() override {
    files_ = private_home().parent_path() / "chooser-files";
    std::filesystem::create_directories(files_);
    for (const char* name : {"first.txt", "second.txt"}) std::ofstream(files_ / name) << name;
    open("/inputs", R"(<!doctype html><title>inputs</title>
      <style>input { display: block; margin: 20px; font-size: 20px; }</style>
      <input id="one" type="file">
      <input id="many" type="file" multiple>
      <script>window.changes = 0; window.cancels = 0; for (const input of document.querySelectorAll('input')) {
        input.addEventListener('change', () => { window.changes++; });
        input.addEventListener('cancel', () => { window.cancels++; }); }</script>)");
  }

  nlohmann::json names_in(const std::string& id) {
    return shell_->eval("return Array.from(document.getElementById('" + id + "').files, (file) => file.name);");
  }

  // Makes the shown chooser select `chosen` through `select`, as clicks in
  // its list would, and presses Open once it shows them selected. The
  // chooser lists a folder in the background, and a listing that lands
  // later can drop a selection made before; so `select` runs again, at most
  // twice a second, until the selection shows.
  void choose(const std::vector<std::filesystem::path>& chosen, const std::function<bool()>& select) {
    ASSERT_TRUE(select());
    auto selected_at = std::chrono::steady_clock::now();
    ASSERT_TRUE(shell_->pump_until(
        [&] {
          if (platform::testing::file_chooser_selection() == chosen) return true;
          if (std::chrono::steady_clock::now() - selected_at >= 500ms) {
            select();
            selected_at = std::chrono::steady_clock::now();
          }
          return false;
        },
        30s))
        << platform::testing::file_chooser_selection().size() << " selected";
    ASSERT_TRUE(platform::testing::press_file_chooser_open());
  }

  std::filesystem::path files_;
};

TEST_F(FileInputs, SingleInputOpensTheStandardDialogForOneFile) {
  click("#one");
  ASSERT_TRUE(wait_for_window_titled(*shell_, "Open File"));
  const auto dialog = visible_file_chooser();
  ASSERT_TRUE(dialog);
  EXPECT_FALSE(dialog->select_multiple);
  EXPECT_TRUE(dialog->opens_files);
  EXPECT_TRUE(dialog->modal);
  EXPECT_TRUE(dialog->has_parent);

  choose({files_ / "second.txt"}, [&] { return platform::testing::select_in_file_chooser(files_ / "second.txt"); });
  ASSERT_TRUE(wait_until_no_window_titled(*shell_, "Open File"));
  ASSERT_TRUE(shell_->pump_until([&] { return shell_->eval("return window.changes;") == 1; }, 10s));
  EXPECT_EQ(names_in("one"), (nlohmann::json{"second.txt"}));
}

TEST_F(FileInputs, CancelLeavesTheInputEmpty) {
  click("#one");
  const auto dialog_window = wait_for_window_titled(*shell_, "Open File");
  ASSERT_TRUE(dialog_window);
  keys_to(*dialog_window, {"Escape"});
  ASSERT_TRUE(wait_until_no_window_titled(*shell_, "Open File"));
  // The input tells the page of the cancel; nothing was chosen by then.
  ASSERT_TRUE(shell_->pump_until([&] { return shell_->eval("return window.cancels;") == 1; }, 10s));
  EXPECT_EQ(names_in("one"), nlohmann::json::array());
  EXPECT_EQ(shell_->eval("return window.changes;"), 0);
  // The page can ask again after a cancel; closing the window takes the
  // dialog with it.
  click("#one");
  EXPECT_TRUE(wait_for_window_titled(*shell_, "Open File"));
  shell_.reset();
  EXPECT_FALSE(visible_file_chooser());
}

TEST_F(FileInputs, MultipleInputLetsSeveralFilesBeChosen) {
  click("#many");
  ASSERT_TRUE(wait_for_window_titled(*shell_, "Open Files"));
  const auto dialog = visible_file_chooser();
  ASSERT_TRUE(dialog);
  EXPECT_TRUE(dialog->select_multiple);
  EXPECT_TRUE(dialog->opens_files);

  // Everything in the folder with the two files.
  choose({files_ / "first.txt", files_ / "second.txt"},
         [&] { return platform::testing::select_all_in_file_chooser(files_); });
  ASSERT_TRUE(wait_until_no_window_titled(*shell_, "Open Files"));
  ASSERT_TRUE(shell_->pump_until([&] { return shell_->eval("return window.changes;") == 1; }, 10s));
  EXPECT_EQ(names_in("many"), (nlohmann::json{"first.txt", "second.txt"}));
}

// A file chooser opened for one document does not stay for the next: it
// goes, cancelled, when another document commits.
TEST_F(FileInputs, TheChooserGoesWithTheDocumentThatOpenedIt) {
  server_.serve("/next", "<!doctype html><title>next</title><p>next</p>");
  click("#one");
  ASSERT_TRUE(wait_for_window_titled(*shell_, "Open File"));
  ASSERT_TRUE(shell_->navigate(server_.origin() + "/next"));
  EXPECT_TRUE(wait_until_no_window_titled(*shell_, "Open File"));
  EXPECT_FALSE(visible_file_chooser());
}

class CaptureRequests : public RequestPolicies {
 protected:
  void SetUp() override {
    open("/capture", "<!doctype html><title>capture</title><p>capture</p>");
    // This machine has no camera: the engine's stand-in devices take its place.
    const auto stand_ins = platform::testing::use_stand_in_capture_devices(shell_->webview());
    if (!stand_ins) GTEST_SKIP() << stand_ins.error();
  }

  void ask(const std::string& constraints) {
    shell_->eval("window.capture = navigator.mediaDevices.getUserMedia(" + constraints +
                 ").then((stream) => ({granted: stream.getTracks().map((track) => track.kind).sort()}),"
                 " (error) => ({refused: error.name})); return null;");
  }

  nlohmann::json outcome() { return shell_->eval("return await window.capture;"); }
};

TEST_F(CaptureRequests, ThePromptNamesWhatThePageWantsAndOnlyAllowGrantsIt) {
  struct Case {
    const char* constraints;
    const char* title;
    const char* wants;
    const char* answer;
    nlohmann::json outcome;
  };
  const std::vector<Case> cases{
      {"{video: true}", "Camera", "camera", "Escape", {{"refused", "NotAllowedError"}}},
      {"{audio: true}", "Microphone", "microphone", "alt+d", {{"refused", "NotAllowedError"}}},
      {"{video: true, audio: true}", "Camera and Microphone", "camera and microphone", "alt+a",
       {{"granted", {"audio", "video"}}}},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.constraints);
    // A fresh document each time: the engine remembers answers per document.
    ASSERT_TRUE(shell_->navigate(server_.origin() + "/capture?" + std::to_string(i)));
    ask(c.constraints);
    const auto prompt = wait_for_window_titled(*shell_, c.title);
    ASSERT_TRUE(prompt);
    const auto dialog = visible_message_dialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->text, server_.origin() + " wants to use your " + c.wants);
    EXPECT_TRUE(dialog->modal);
    // Nothing is decided before the user answers.
    EXPECT_EQ(shell_->eval("return await Promise.race([window.capture, new Promise("
                           "(resolve) => setTimeout(() => resolve('pending'), 300))]);"),
              "pending");
    keys_to(*prompt, {c.answer});
    EXPECT_EQ(outcome(), c.outcome);
    EXPECT_TRUE(wait_until_no_window_titled(*shell_, c.title));
  }
}

// The prompt belongs to the document that asked: when another document
// replaces it, the prompt goes (denying) instead of staying up for a page
// that never asked.
TEST_F(CaptureRequests, ThePromptGoesWithTheDocumentThatAsked) {
  LoopbackServer other{0, "127.0.0.2"};
  other.serve("/next", "<!doctype html><title>next</title><p>next</p>");
  ASSERT_TRUE(shell_->navigate(server_.origin() + "/capture?leaving"));
  ask("{video: true}");
  ASSERT_TRUE(wait_for_window_titled(*shell_, "Camera"));
  const auto dialog = visible_message_dialog();
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->text, server_.origin() + " wants to use your camera");
  ASSERT_TRUE(shell_->navigate(other.origin() + "/next"));
  EXPECT_TRUE(wait_until_no_window_titled(*shell_, "Camera")) << "the prompt went with its document";
  EXPECT_EQ(shell_->webview().document().url, other.origin() + "/next");
}

// While the view's URL names another origin (the page navigates there, and
// that server redirects at once, which the URL follows, then holds its
// answer), the page still running asks for the camera. It must never be put
// to the user under the other origin: this engine refuses such a request by
// itself, without a prompt; one that got through would have to name the
// asking page's own origin.
TEST_F(CaptureRequests, WhileTheViewsUrlIsAheadNoPromptNamesTheNextOrigin) {
  LoopbackServer other{0, "127.0.0.2"};
  other.serve("/next", "<!doctype html><title>next</title><p>next</p>");
  other.redirect("/away", other.origin() + "/held");
  other.redirect("/held", other.origin() + "/next", 3s);
  ASSERT_TRUE(shell_->navigate(server_.origin() + "/capture?moving"));
  shell_->eval("location.href = " + js_string(other.origin() + "/away") + "; return null;");
  ASSERT_TRUE(shell_->pump_until([&] { return shell_->webview().url().starts_with(other.origin()); }, 2s))
      << "the view's URL moved ahead";
  ask("{video: true}");
  const nlohmann::json outcome = shell_->eval(
      "return await Promise.race([window.capture, new Promise((resolve) => setTimeout(() => resolve('pending'), 500))]);");
  ASSERT_TRUE(shell_->webview().url().starts_with(other.origin())) << "still under way";
  if (const auto dialog = visible_message_dialog()) {
    EXPECT_EQ(dialog->text, server_.origin() + " wants to use your camera");
  } else {
    EXPECT_TRUE(outcome.contains("refused")) << outcome;
  }
}

}  // namespace
}  // namespace nuvri::testing
