// Script dialogs, file inputs and camera/microphone requests in the real
// engine: what appears on the X display, what the page gets back.
#include <gtk/gtk.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/gtk/gtk_window.h"
#include "tests/e2e/policies_support.h"
#include "tests/e2e/shell_harness.h"
#include "tests/support/loopback_server.h"
#include "tests/support/x11_probe.h"

namespace nuvri::testing {
namespace {

using namespace std::chrono_literals;

// The visible toplevel of this process's toolkit of the given type, if any.
GtkWindow* visible_toplevel_of_type(GType type) {
  GtkWindow* found = nullptr;
  GList* toplevels = gtk_window_list_toplevels();
  for (GList* item = toplevels; item; item = item->next) {
    GtkWindow* window = GTK_WINDOW(item->data);
    if (G_TYPE_CHECK_INSTANCE_TYPE(window, type) && gtk_widget_get_visible(GTK_WIDGET(window))) found = window;
  }
  g_list_free(toplevels);
  return found;
}

WebKitWebView* engine_view_of(ShellHarness& shell) {
  auto& window = dynamic_cast<platform::gtk::GtkShellWindow&>(shell.window());
  return WEBKIT_WEB_VIEW(dynamic_cast<platform::gtk::GtkWebView&>(window.webview()).widget());
}

class RequestPolicies : public ::testing::Test {
 protected:
  void open(const std::string& path, std::string body) {
    server_.serve(path, std::move(body));
    shell_ = std::make_unique<ShellHarness>(server_.origin() + path);
    ASSERT_TRUE(shell_->wait_loaded(server_.origin() + path));
    ASSERT_TRUE(x11_.connected());
    main_window_ = x11_.wait_for_window_of(getpid(), 10s);
    ASSERT_TRUE(main_window_);
  }

  void input(const std::vector<std::string>& arguments) { xdotool(shell_->shell().loop(), arguments); }

  void click(const std::string& selector) {
    const auto point = centre_of(*shell_, selector);
    ASSERT_TRUE(point) << selector;
    input({"mousemove", std::to_string(point->x), std::to_string(point->y), "click", "1"});
  }

  // Keys go to the window that has the focus, as a user's would.
  void keys_to(XWindowId window, const std::vector<std::string>& keys) {
    input({"windowactivate", std::to_string(window)});
    shell_->pump_for(200ms);
    std::vector<std::string> arguments;
    for (const std::string& key : keys) arguments.insert(arguments.end(), {"key", key});
    input(arguments);
  }

  LoopbackServer server_;
  X11Probe x11_;
  std::unique_ptr<ShellHarness> shell_;
  std::optional<XWindowId> main_window_;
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
    EXPECT_EQ(x11_.windows_of(getpid()).size(), 1u);
    EXPECT_EQ(visible_toplevel_of_type(GTK_TYPE_DIALOG), nullptr);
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
  EXPECT_EQ(x11_.windows_of(getpid()).size(), 1u);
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
      <script>window.changes = 0; for (const input of document.querySelectorAll('input'))
        input.addEventListener('change', () => { window.changes++; });</script>)");
  }

  nlohmann::json names_in(const std::string& id) {
    return shell_->eval("return Array.from(document.getElementById('" + id + "').files, (file) => file.name);");
  }

  std::filesystem::path files_;
};

TEST_F(FileInputs, SingleInputOpensTheStandardDialogForOneFile) {
  click("#one");
  const auto dialog_window = wait_for_window_titled(*shell_, x11_, "Open File");
  ASSERT_TRUE(dialog_window);
  auto* dialog = visible_toplevel_of_type(GTK_TYPE_FILE_CHOOSER_DIALOG);
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(gtk_file_chooser_get_select_multiple(GTK_FILE_CHOOSER(dialog)));
  EXPECT_EQ(gtk_file_chooser_get_action(GTK_FILE_CHOOSER(dialog)), GTK_FILE_CHOOSER_ACTION_OPEN);
  EXPECT_TRUE(gtk_window_get_modal(dialog));
  EXPECT_NE(gtk_window_get_transient_for(dialog), nullptr);

  // Typing a path into the dialog and pressing its Open button (Alt+O)
  // chooses that file.
  keys_to(*dialog_window, {"ctrl+l"});
  input({"type", "--delay", "20", (files_ / "second.txt").string()});
  shell_->pump_for(300ms);
  input({"key", "alt+o"});
  ASSERT_TRUE(wait_until_no_window_titled(*shell_, x11_, "Open File"));
  ASSERT_TRUE(shell_->pump_until([&] { return shell_->eval("return window.changes;") == 1; }, 5s));
  EXPECT_EQ(names_in("one"), (nlohmann::json{"second.txt"}));
}

TEST_F(FileInputs, CancelLeavesTheInputEmpty) {
  click("#one");
  const auto dialog_window = wait_for_window_titled(*shell_, x11_, "Open File");
  ASSERT_TRUE(dialog_window);
  keys_to(*dialog_window, {"Escape"});
  ASSERT_TRUE(wait_until_no_window_titled(*shell_, x11_, "Open File"));
  shell_->pump_for(300ms);
  EXPECT_EQ(names_in("one"), nlohmann::json::array());
  EXPECT_EQ(shell_->eval("return window.changes;"), 0);
  // The page can ask again after a cancel; closing the window takes the
  // dialog with it.
  click("#one");
  EXPECT_TRUE(wait_for_window_titled(*shell_, x11_, "Open File"));
  shell_.reset();
  EXPECT_EQ(visible_toplevel_of_type(GTK_TYPE_FILE_CHOOSER_DIALOG), nullptr);
}

TEST_F(FileInputs, MultipleInputLetsSeveralFilesBeChosen) {
  click("#many");
  const auto dialog_window = wait_for_window_titled(*shell_, x11_, "Open Files");
  ASSERT_TRUE(dialog_window);
  auto* dialog = visible_toplevel_of_type(GTK_TYPE_FILE_CHOOSER_DIALOG);
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(gtk_file_chooser_get_select_multiple(GTK_FILE_CHOOSER(dialog)));
  EXPECT_EQ(gtk_file_chooser_get_action(GTK_FILE_CHOOSER(dialog)), GTK_FILE_CHOOSER_ACTION_OPEN);

  // In the folder with the two files, select all and press Open. (Only the
  // folder is set through the toolkit; it loads in the background.)
  ASSERT_TRUE(gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(dialog), files_.c_str()));
  shell_->pump_for(500ms);
  keys_to(*dialog_window, {"ctrl+a"});
  shell_->pump_for(300ms);
  input({"key", "alt+o"});
  ASSERT_TRUE(shell_->pump_until([&] { return shell_->eval("return window.changes;") == 1; }, 5s));
  EXPECT_EQ(names_in("many"), (nlohmann::json{"first.txt", "second.txt"}));
}

class CaptureRequests : public RequestPolicies {
 protected:
  void SetUp() override {
    open("/capture", "<!doctype html><title>capture</title><p>capture</p>");
    // This machine has no camera: the engine's stand-in devices take its place.
    webkit_settings_set_enable_mock_capture_devices(webkit_web_view_get_settings(engine_view_of(*shell_)), TRUE);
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
    const auto prompt = wait_for_window_titled(*shell_, x11_, c.title);
    ASSERT_TRUE(prompt);
    auto* dialog = visible_toplevel_of_type(GTK_TYPE_MESSAGE_DIALOG);
    ASSERT_NE(dialog, nullptr);
    gchar* text = nullptr;
    g_object_get(dialog, "text", &text, nullptr);
    EXPECT_STREQ(text, (server_.origin() + " wants to use your " + c.wants).c_str());
    g_free(text);
    EXPECT_TRUE(gtk_window_get_modal(dialog));
    // Nothing is decided before the user answers.
    EXPECT_EQ(shell_->eval("return await Promise.race([window.capture, new Promise("
                           "(resolve) => setTimeout(() => resolve('pending'), 300))]);"),
              "pending");
    keys_to(*prompt, {c.answer});
    EXPECT_EQ(outcome(), c.outcome);
    EXPECT_TRUE(wait_until_no_window_titled(*shell_, x11_, c.title));
  }
}

}  // namespace
}  // namespace nuvri::testing
