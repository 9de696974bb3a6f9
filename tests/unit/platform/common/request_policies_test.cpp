#include "platform/common/request_policies.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_event_loop.h"
#include "platform/fake/fake_webview.h"

namespace nuvri::platform {
namespace {

TEST(RequestPoliciesTest, NavigationsGoAheadUnlessALinkIsAskedForInANewWindow) {
  struct Case {
    NavigationRequest request;
    PolicyAnswer answer;
  };
  const Case cases[] = {
      {{.link_click = true, .modified = false, .mouse_button = 1}, PolicyAnswer::use},
      {{.link_click = true, .modified = true, .mouse_button = 1}, PolicyAnswer::ignore},
      {{.link_click = true, .modified = false, .mouse_button = 2}, PolicyAnswer::ignore},
      {{.link_click = true, .modified = false, .mouse_button = 0}, PolicyAnswer::use},  // keyboard
      // A script's or a form's navigation is no request for a window, held keys or not.
      {{.link_click = false, .modified = true, .mouse_button = 2}, PolicyAnswer::use},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(decide_navigation(c.request), c.answer)
        << "link " << c.request.link_click << " modified " << c.request.modified << " button "
        << c.request.mouse_button;
  }
}

TEST(RequestPoliciesTest, NoNewWindowsNoDownloadsNoPrintingAndNoElementFullScreen) {
  EXPECT_EQ(decide_new_window(), PolicyAnswer::ignore);
  EXPECT_EQ(decide_download(), PolicyAnswer::ignore);
  EXPECT_EQ(decide_print(), PolicyAnswer::ignore);
  EXPECT_EQ(decide_element_full_screen(), PolicyAnswer::ignore);
}

TEST(RequestPoliciesTest, OnlyADisplayableResponseThatIsNoAttachmentIsShownInPlace) {
  EXPECT_EQ(decide_response({.displayable = true}), PolicyAnswer::use);
  EXPECT_EQ(decide_response({.displayable = true, .disposition = "inline"}), PolicyAnswer::use);
  EXPECT_EQ(decide_response({.displayable = true, .disposition = "attachment"}), PolicyAnswer::ignore);
  EXPECT_EQ(decide_response({.displayable = true, .disposition = "ATTACHMENT"}), PolicyAnswer::ignore);
  EXPECT_EQ(decide_response({.displayable = false}), PolicyAnswer::ignore);
  EXPECT_EQ(decide_response({.displayable = false, .disposition = "inline"}), PolicyAnswer::ignore);
}

TEST(RequestPoliciesTest, ScriptDialogsAreAnsweredWithoutAUser) {
  EXPECT_EQ(answer_script_dialog(ScriptDialogKind::confirm).confirmed, false);
  EXPECT_EQ(answer_script_dialog(ScriptDialogKind::before_unload).confirmed, true) << "leaving is allowed";
  // Nothing set: alert returns, prompt returns null.
  EXPECT_FALSE(answer_script_dialog(ScriptDialogKind::alert).confirmed.has_value());
  EXPECT_FALSE(answer_script_dialog(ScriptDialogKind::prompt).confirmed.has_value());
}

TEST(RequestPoliciesTest, TheUserDecidesAboutTheCameraAndTheMicrophone) {
  struct Case {
    CaptureRequest request;
    CaptureAnswer answer;
  };
  const Case cases[] = {
      {{.camera = true}, CaptureAnswer::ask_user},
      {{.microphone = true}, CaptureAnswer::ask_user},
      {{.camera = true, .microphone = true}, CaptureAnswer::ask_user},
      {{.display = true}, CaptureAnswer::engine_default},
      {{.microphone = true, .display = true}, CaptureAnswer::engine_default},
      {{}, CaptureAnswer::engine_default},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(decide_media_capture(c.request), c.answer)
        << c.request.camera << c.request.microphone << c.request.display;
  }
}

TEST(RequestPoliciesTest, TheOriginShownInAPromptIsTheOneTheUserRecognises) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"https://app.example/login?next=/x#top", "https://app.example"},
      {"http://127.0.0.1:8080/page", "http://127.0.0.1:8080"},
      {"https://user:secret@Example.COM/", "https://example.com"},  // no credentials in a prompt
      {"http://[::1]:3000/", "http://[::1]:3000"},
      {"", "This page"},
      {"not a url", "This page"},
      {"data:text/html,<p>hi</p>", "This page"},
  };
  for (const auto& [url, origin] : cases) EXPECT_EQ(origin_of(url), origin) << url;
}

// A prompt names the document that asked: while a navigation to another
// origin is under way, the view's URL already names the next page.
TEST(RequestPoliciesTest, APromptNamesTheAskingDocumentNotTheViewsUrl) {
  fake::FakeEventLoop loop;
  fake::FakeWebView view(loop, WebViewOptions{.label = "main", .url = "http://127.0.0.1:8080/asking"});
  EXPECT_EQ(asking_origin(view), "http://127.0.0.1:8080");
  view.start_navigation("https://elsewhere.example/next");
  EXPECT_EQ(asking_origin(view), "http://127.0.0.1:8080");
  view.commit_navigation("https://elsewhere.example/next");
  EXPECT_EQ(asking_origin(view), "https://elsewhere.example");
}

}  // namespace
}  // namespace nuvri::platform
