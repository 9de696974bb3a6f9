#include "platform/gtk/gtk_request_policies.h"

#include <gtk/gtk.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/common/request_policies.h"
#include "platform/glib/gobject_ptr.h"
#include "platform/gtk/gtk_webview.h"

namespace nuvri::platform::gtk {
namespace {

// --- Navigation, new windows, downloads -------------------------------------

NavigationRequest navigation_request(WebKitNavigationAction* action) {
  const guint modifiers = webkit_navigation_action_get_modifiers(action);
  return {
      .link_click = webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED,
      .modified = (modifiers & (GDK_CONTROL_MASK | GDK_SHIFT_MASK | GDK_META_MASK | GDK_SUPER_MASK)) != 0,
      .mouse_button = webkit_navigation_action_get_mouse_button(action),
  };
}

PolicyAnswer answer_response(WebKitResponsePolicyDecision* decision) {
  SoupMessageHeaders* headers = webkit_uri_response_get_http_headers(webkit_response_policy_decision_get_response(decision));
  char* disposition = nullptr;
  const bool has_disposition = headers && soup_message_headers_get_content_disposition(headers, &disposition, nullptr);
  const GCharPtr owned{has_disposition ? disposition : nullptr};
  return decide_response({
      .displayable = webkit_response_policy_decision_is_mime_type_supported(decision) != FALSE,
      .disposition = owned ? std::optional<std::string_view>(owned.get()) : std::nullopt,
  });
}

void carry_out(WebKitPolicyDecision* decision, PolicyAnswer answer) {
  if (answer == PolicyAnswer::use) {
    webkit_policy_decision_use(decision);
  } else {
    webkit_policy_decision_ignore(decision);
  }
}

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
  switch (type) {
    case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION:
      carry_out(decision, decide_navigation(navigation_request(webkit_navigation_policy_decision_get_navigation_action(
                              WEBKIT_NAVIGATION_POLICY_DECISION(decision)))));
      return TRUE;
    case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
      carry_out(decision, decide_new_window());
      return TRUE;
    case WEBKIT_POLICY_DECISION_TYPE_RESPONSE:
      carry_out(decision, answer_response(WEBKIT_RESPONSE_POLICY_DECISION(decision)));
      return TRUE;
  }
  return FALSE;
}

// Reached only if a new-window decision above was somehow let through.
GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction*, gpointer) { return nullptr; }

// A refused download gets no destination either, not even the engine's
// default Downloads folder.
gboolean on_decide_destination(WebKitDownload* download, gchar*, gpointer) {
  webkit_download_cancel(download);
  return TRUE;  // keeps the engine's handler from choosing the Downloads folder
}

void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer) {
  if (decide_download() == PolicyAnswer::use) return;
  g_signal_connect(download, "decide-destination", G_CALLBACK(on_decide_destination), nullptr);
  webkit_download_cancel(download);
}

// Every web view shares the one context, so this connects once.
void refuse_downloads_once(WebKitWebContext* context) {
  [[maybe_unused]] static const gulong handler =
      g_signal_connect(context, "download-started", G_CALLBACK(on_download_started), nullptr);
}

// --- Printing -----------------------------------------------------------------

// Answering the request keeps the engine's own handler, which shows the
// print dialog, from running; the operation is dropped unrun, so nothing
// prints either, and the page's print() returns as after a cancel.
gboolean on_print(WebKitWebView*, WebKitPrintOperation*, gpointer) {
  return decide_print() == PolicyAnswer::ignore ? TRUE : FALSE;
}

// --- Script dialogs ---------------------------------------------------------

ScriptDialogKind dialog_kind(WebKitScriptDialog* dialog) {
  switch (webkit_script_dialog_get_dialog_type(dialog)) {
    case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM: return ScriptDialogKind::before_unload;
    case WEBKIT_SCRIPT_DIALOG_CONFIRM: return ScriptDialogKind::confirm;
    case WEBKIT_SCRIPT_DIALOG_PROMPT: return ScriptDialogKind::prompt;
    case WEBKIT_SCRIPT_DIALOG_ALERT: break;
  }
  return ScriptDialogKind::alert;
}

// Returning TRUE shows nothing: a prompt left alone returns null.
gboolean on_script_dialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer) {
  if (const auto confirmed = answer_script_dialog(dialog_kind(dialog)).confirmed) {
    webkit_script_dialog_confirm_set_confirmed(dialog, *confirmed);
  }
  return TRUE;
}

// --- Dialogs of the shell's own ---------------------------------------------

GtkWindow* window_of(WebKitWebView* view) {
  GtkWidget* toplevel = gtk_widget_get_toplevel(GTK_WIDGET(view));
  return gtk_widget_is_toplevel(toplevel) ? GTK_WINDOW(toplevel) : nullptr;
}

// Set on a dialog opened for a request of the view's current document.
constexpr const char* kAskingViewKey = "nuvri-asking-view";

// --- Dialogs that answer an engine request --------------------------------

// What a dialog does with the engine request it was opened for: `on_response`
// answers it with the dialog's response; `on_unanswered` runs instead when the
// dialog goes away without one (its window closed), so the request never
// stays open.
struct DialogAnswer {
  std::function<void(GtkDialog*, gint)> on_response;
  std::function<void()> on_unanswered;
  bool answered = false;
};

void on_dialog_response(GtkDialog* dialog, gint response, gpointer data) {
  auto* answer = static_cast<DialogAnswer*>(data);
  answer->answered = true;
  answer->on_response(dialog, response);
  gtk_widget_destroy(GTK_WIDGET(dialog));
}

// The dialog owns the answer: it is released with the dialog, whichever way
// the dialog goes.
void answer_with(GtkWidget* dialog, DialogAnswer answer) {
  g_signal_connect_data(
      dialog, "response", G_CALLBACK(on_dialog_response), std::make_unique<DialogAnswer>(std::move(answer)).release(),
      [](gpointer data, GClosure*) {
        const std::unique_ptr<DialogAnswer> owned{static_cast<DialogAnswer*>(data)};
        if (!owned->answered) owned->on_unanswered();
      },
      static_cast<GConnectFlags>(0));
}

// --- Camera and microphone --------------------------------------------------

// The engine has no prompt of its own on this toolkit, so the shell asks,
// modally, naming what the page wants; Deny is the default answer, and a
// prompt gone unanswered grants nothing.
void ask_for_capture(WebKitWebView* view, const GtkWebView& webview, WebKitUserMediaPermissionRequest* request) {
  const bool camera = webkit_user_media_permission_is_for_video_device(request);
  const bool microphone = webkit_user_media_permission_is_for_audio_device(request);
  const char* what = camera && microphone ? "camera and microphone" : camera ? "camera" : "microphone";
  const char* title = camera && microphone ? "Camera and Microphone" : camera ? "Camera" : "Microphone";
  const std::string question = asking_origin(webview) + " wants to use your " + what;

  GtkWidget* dialog = gtk_message_dialog_new(window_of(view),
                                             static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                                             GTK_MESSAGE_QUESTION, GTK_BUTTONS_NONE, "%s", question.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), title);
  gtk_dialog_add_buttons(GTK_DIALOG(dialog), "_Deny", GTK_RESPONSE_REJECT, "_Allow", GTK_RESPONSE_ACCEPT, nullptr);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_REJECT);
  g_object_set_data(G_OBJECT(dialog), kAskingViewKey, view);

  const auto retained = GObjectPtr<WebKitPermissionRequest>::retain(WEBKIT_PERMISSION_REQUEST(request));
  answer_with(dialog, {.on_response =
                           [retained](GtkDialog*, gint response) {
                             if (response == GTK_RESPONSE_ACCEPT) {
                               webkit_permission_request_allow(retained.get());
                             } else {
                               webkit_permission_request_deny(retained.get());
                             }
                           },
                       .on_unanswered = [retained] { webkit_permission_request_deny(retained.get()); }});
  gtk_widget_show_all(dialog);
}

gboolean on_permission_request(WebKitWebView* view, WebKitPermissionRequest* request, gpointer webview) {
  if (!WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(request)) return FALSE;  // the engine's own default
  auto* media = WEBKIT_USER_MEDIA_PERMISSION_REQUEST(request);
  const CaptureAnswer answer = decide_media_capture({
      .camera = webkit_user_media_permission_is_for_video_device(media) != FALSE,
      .microphone = webkit_user_media_permission_is_for_audio_device(media) != FALSE,
      .display = webkit_user_media_permission_is_for_display_device(media) != FALSE,
  });
  if (answer == CaptureAnswer::engine_default) return FALSE;
  ask_for_capture(view, *static_cast<const GtkWebView*>(webview), media);
  return TRUE;
}

// --- File inputs ------------------------------------------------------------

std::vector<std::string> chosen_paths(GtkFileChooser* chooser) {
  std::vector<std::string> paths;
  GSList* names = gtk_file_chooser_get_filenames(chooser);
  for (GSList* item = names; item; item = item->next) {
    const GCharPtr name{static_cast<char*>(item->data)};
    if (name) paths.emplace_back(name.get());
  }
  g_slist_free(names);
  return paths;
}

void select_files(WebKitFileChooserRequest* request, const std::vector<std::string>& paths) {
  if (paths.empty()) {
    webkit_file_chooser_request_cancel(request);
    return;
  }
  std::vector<const gchar*> files;
  for (const std::string& path : paths) files.push_back(path.c_str());
  files.push_back(nullptr);
  webkit_file_chooser_request_select_files(request, files.data());
}

// The toolkit's standard open dialog, modal to the window and gone with it;
// gone before the user answered, the page gets no files. The engine does not
// tell whether an input accepts directories, so only files can be chosen.
gboolean on_run_file_chooser(WebKitWebView* view, WebKitFileChooserRequest* request, gpointer) {
  const bool multiple = webkit_file_chooser_request_get_select_multiple(request);
  GtkWidget* dialog = gtk_file_chooser_dialog_new(multiple ? "Open Files" : "Open File", window_of(view),
                                                  GTK_FILE_CHOOSER_ACTION_OPEN, "_Cancel", GTK_RESPONSE_CANCEL,
                                                  "_Open", GTK_RESPONSE_ACCEPT, nullptr);
  gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
  gtk_window_set_destroy_with_parent(GTK_WINDOW(dialog), TRUE);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
  g_object_set_data(G_OBJECT(dialog), kAskingViewKey, view);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_file_chooser_set_select_multiple(chooser, multiple);
  gtk_file_chooser_set_local_only(chooser, TRUE);
  if (GtkFileFilter* filter = webkit_file_chooser_request_get_mime_types_filter(request)) {
    gtk_file_chooser_add_filter(chooser, filter);
    gtk_file_chooser_set_filter(chooser, filter);
  }

  const auto retained = GObjectPtr<WebKitFileChooserRequest>::retain(request);
  answer_with(dialog, {.on_response =
                           [retained](GtkDialog* chosen, gint response) {
                             select_files(retained.get(), response == GTK_RESPONSE_ACCEPT
                                                          ? chosen_paths(GTK_FILE_CHOOSER(chosen))
                                                          : std::vector<std::string>{});
                           },
                       .on_unanswered = [retained] { webkit_file_chooser_request_cancel(retained.get()); }});
  gtk_widget_show(dialog);
  return TRUE;
}

// A new document has no use for what the one before it asked: its open
// prompts and file choosers go, answering deny or cancel.
void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer) {
  if (event != WEBKIT_LOAD_COMMITTED) return;
  GList* toplevels = gtk_window_list_toplevels();
  std::vector<GtkWidget*> asked;
  for (GList* item = toplevels; item; item = item->next) {
    if (g_object_get_data(G_OBJECT(item->data), kAskingViewKey) == view) asked.push_back(GTK_WIDGET(item->data));
  }
  g_list_free(toplevels);
  for (GtkWidget* dialog : asked) gtk_widget_destroy(dialog);
}

}  // namespace

void install_request_policies(WebKitWebView* view, GtkWebView& webview) {
  WebKitSettings* settings = webkit_web_view_get_settings(view);
  // Pages can only ask for the camera or microphone if capture exists.
  webkit_settings_set_enable_media_stream(settings, TRUE);
  // On by default in this engine; off, pages find no Fullscreen API at all.
  webkit_settings_set_enable_fullscreen(settings, decide_element_full_screen() == PolicyAnswer::use);
  refuse_downloads_once(webkit_web_view_get_context(view));
  g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
  g_signal_connect(view, "create", G_CALLBACK(on_create), nullptr);
  g_signal_connect(view, "script-dialog", G_CALLBACK(on_script_dialog), nullptr);
  g_signal_connect(view, "print", G_CALLBACK(on_print), nullptr);
  // Connected with the web view's object, so that its detach disconnects it.
  g_signal_connect(view, "permission-request", G_CALLBACK(on_permission_request), &webview);
  g_signal_connect(view, "run-file-chooser", G_CALLBACK(on_run_file_chooser), nullptr);
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), nullptr);
}

}  // namespace nuvri::platform::gtk
