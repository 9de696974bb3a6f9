// Loaded by the engine into each of its web processes. For every document of
// a page's main frame it makes window.ipc, whose postMessage sends the text
// to the shell together with the document that posted it: an id made here and
// the document's URL, read here from the document itself. The page can call
// postMessage but cannot change what it reports about the sender. The
// messages it exchanges with the web view are in messages.h.
#include <jsc/jsc.h>
#include <sys/random.h>
#include <webkit2/webkit-web-extension.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "platform/glib/gobject_ptr.h"
#include "platform/gtk/web_process/messages.h"

namespace {

using nuvri::platform::glib::GCharPtr;
using nuvri::platform::glib::GObjectPtr;
using nuvri::platform::glib::GVariantPtr;
using nuvri::platform::glib::GWeakPtr;
using namespace nuvri::platform::gtk::web_process;

// Where the extension reads the document's URL: page script never runs in
// this world, so nothing it defines stands between the read and the document.
WebKitScriptWorld* sender_world() {
  static WebKitScriptWorld* world = webkit_script_world_new_with_name("nuvri-sender");
  return world;
}

// Unpredictable, so that no document can name another one.
std::uint64_t new_document_id() {
  std::uint64_t id = 0;
  while (id == 0) {
    if (getrandom(&id, sizeof id, 0) != static_cast<ssize_t>(sizeof id)) {
      id = (static_cast<std::uint64_t>(g_random_int()) << 32) | g_random_int();
    }
  }
  return id;
}

// One document of the main frame, as the native functions of its window see
// it. The page is held weakly: a document's functions may be collected after
// its page is gone.
struct SenderDocument {
  SenderDocument(WebKitWebPage* web_page, std::uint64_t document_id, std::string document_url)
      : page(web_page), id(document_id), url(std::move(document_url)) {}

  GWeakPtr<WebKitWebPage> page;
  std::uint64_t id;
  std::string url;
};

void free_sender_document(gpointer document) { delete static_cast<SenderDocument*>(document); }

// Handed to the engine with free_sender_document as its destroy notify.
gpointer sender_document_data(WebKitWebPage* page, std::uint64_t id, const std::string& url) {
  return std::make_unique<SenderDocument>(page, id, url).release();
}

void send_to_view(const SenderDocument& document, WebKitUserMessage* message) {
  const auto page = document.page.lock();
  if (!page) {
    // Sinks and frees the floating message.
    g_object_unref(g_object_ref_sink(message));
    return;
  }
  webkit_web_page_send_message_to_view(page.get(), message, nullptr, nullptr, nullptr);
}

void announce(const SenderDocument& document) {
  send_to_view(document, webkit_user_message_new(
                             kDocumentMessage, g_variant_new(kDocumentFormat, document.id, document.url.c_str())));
}

// window.ipc.postMessage: only text is sent; anything else is dropped. The
// tuple is built member by member, without a format text to parse, and the
// posted text is handed over rather than copied.
void post_message(JSCValue* text, gpointer data) {
  if (!jsc_value_is_string(text)) return;
  const auto& document = *static_cast<SenderDocument*>(data);
  gchar* message = jsc_value_to_string(text);
  if (!message) return;
  std::array<GVariant*, 3> members{g_variant_new_uint64(document.id), g_variant_new_string(document.url.c_str()),
                                   g_variant_new_take_string(message)};
  send_to_view(document,
               webkit_user_message_new(kPostedMessage, g_variant_new_tuple(members.data(), members.size())));
}

void announce_restored(gpointer data) { announce(*static_cast<SenderDocument*>(data)); }

std::string string_at(JSCValue* array, guint index) {
  auto item = GObjectPtr<JSCValue>::adopt(jsc_value_object_get_property_at_index(array, index));
  if (!item || !jsc_value_is_string(item.get())) return {};
  const GCharPtr text{jsc_value_to_string(item.get())};
  return text ? text.get() : "";
}

// The URL of the frame's document; empty when its origin is opaque (a
// sandboxed document, a data: URL), which the shell judges remote.
std::string document_url(WebKitFrame* frame) {
  // Read in the extension's own world, not the page's. Today the read comes
  // before any script of the new document has run, so the page's world would
  // give the same answer; but a read made any later there (at a post, say)
  // would go through whatever the page has put in its way: a getter defined
  // over document.URL or self.origin, which would let a document name any
  // sender it liked. This world shares the document and nothing of the
  // page's script, wherever the read is moved to.
  auto context = GObjectPtr<JSCContext>::adopt(webkit_frame_get_js_context_for_script_world(frame, sender_world()));
  if (!context) return {};
  auto pair = GObjectPtr<JSCValue>::adopt(jsc_context_evaluate(context.get(), "[document.URL, self.origin]", -1));
  if (jsc_context_get_exception(context.get()) || !pair || !jsc_value_is_array(pair.get())) {
    jsc_context_clear_exception(context.get());
    return {};
  }
  const std::string origin = string_at(pair.get(), 1);
  if (origin.empty() || origin == "null") return {};
  return string_at(pair.get(), 0);
}

// A document restored from the page cache gets no new window object: it says
// again that it is the page.
void watch_restores(WebKitFrame* frame, WebKitWebPage* page, std::uint64_t id, const std::string& url) {
  auto context = GObjectPtr<JSCContext>::adopt(webkit_frame_get_js_context_for_script_world(frame, sender_world()));
  if (!context) return;
  auto install = GObjectPtr<JSCValue>::adopt(jsc_context_evaluate(
      context.get(),
      "(function (announce) {"
      "  addEventListener('pageshow', function (event) { if (event.persisted) announce(); });"
      "})",
      -1));
  auto on_restore = GObjectPtr<JSCValue>::adopt(
      jsc_value_new_function(context.get(), nullptr, G_CALLBACK(announce_restored),
                             sender_document_data(page, id, url), free_sender_document, G_TYPE_NONE, 0));
  if (install && on_restore) {
    auto done = GObjectPtr<JSCValue>::adopt(
        jsc_value_function_call(install.get(), JSC_TYPE_VALUE, on_restore.get(), G_TYPE_NONE));
  }
  jsc_context_clear_exception(context.get());
}

// Runs before any script of the new document, page script or the shell's.
void define_page_globals(WebKitFrame* frame, WebKitWebPage* page, std::uint64_t id, const std::string& url) {
  auto context = GObjectPtr<JSCContext>::adopt(webkit_frame_get_js_context(frame));
  if (!context) return;
  auto define = GObjectPtr<JSCValue>::adopt(jsc_context_evaluate(
      context.get(),
      "(function (post, id) {"
      "  Object.defineProperty(window, 'ipc', {"
      "    value: Object.freeze({ postMessage: post }), writable: false, enumerable: false, configurable: false });"
      "  Object.defineProperty(window, '__SHELL_DOCUMENT__', {"
      "    value: id, writable: false, enumerable: false, configurable: false });"
      "})",
      -1));
  auto post = GObjectPtr<JSCValue>::adopt(jsc_value_new_function(context.get(), "postMessage",
                                                                 G_CALLBACK(post_message),
                                                                 sender_document_data(page, id, url),
                                                                 free_sender_document, G_TYPE_NONE, 1, JSC_TYPE_VALUE));
  const std::string id_text = std::to_string(id);
  if (define && post) {
    auto done = GObjectPtr<JSCValue>::adopt(
        jsc_value_function_call(define.get(), JSC_TYPE_VALUE, post.get(), G_TYPE_STRING, id_text.c_str(), G_TYPE_NONE));
  }
  jsc_context_clear_exception(context.get());
}

// The page's main frame, as the last document of it was made: what a reply
// from the shell is delivered into. Held weakly; the engine owns the frame.
constexpr const char* kMainFrameKey = "nuvri-main-frame";

using MainFrame = GWeakPtr<WebKitFrame>;

void free_main_frame(gpointer frame) { delete static_cast<MainFrame*>(frame); }

void remember_main_frame(WebKitWebPage* page, WebKitFrame* frame) {
  g_object_set_data_full(G_OBJECT(page), kMainFrameKey, std::make_unique<MainFrame>(frame).release(),
                         free_main_frame);
}

GObjectPtr<WebKitFrame> main_frame(WebKitWebPage* page) {
  const auto* known = static_cast<const MainFrame*>(g_object_get_data(G_OBJECT(page), kMainFrameKey));
  return known ? known->lock() : GObjectPtr<WebKitFrame>{};
}

void on_window_object_cleared(WebKitScriptWorld*, WebKitWebPage* page, WebKitFrame* frame, gpointer) {
  // Frames inside the page get no window.ipc: a call from one is never made.
  if (!webkit_frame_is_main_frame(frame)) return;
  remember_main_frame(page, frame);
  const std::uint64_t id = new_document_id();
  const std::string url = document_url(frame);
  define_page_globals(frame, page, id, url);
  watch_restores(frame, page, id, url);
  const SenderDocument document{page, id, url};
  announce(document);
}

// A reply the shell sent, on its way into the page.
struct CallbackReply {
  std::uint64_t document_id;
  guint32 callback_id;
  const char* value_json;
};

// What a reply script would do, without a script to parse: the same global
// lookups at the time of the call, so a page that replaced runCallback (a
// test's mocks) gets the call, and a document that is not the one meant
// gets nothing. The id is read from the document itself: the page cannot
// change it, and a document restored from the page cache carries its own.
void run_callback(WebKitFrame* frame, const CallbackReply& reply) {
  auto context = GObjectPtr<JSCContext>::adopt(webkit_frame_get_js_context(frame));
  if (!context) return;
  auto current = GObjectPtr<JSCValue>::adopt(jsc_context_get_value(context.get(), "__SHELL_DOCUMENT__"));
  if (!current || !jsc_value_is_string(current.get())) return;
  const GCharPtr current_id{jsc_value_to_string(current.get())};
  if (!current_id || std::to_string(reply.document_id) != current_id.get()) return;
  auto internals = GObjectPtr<JSCValue>::adopt(jsc_context_get_value(context.get(), "__SHELL_INTERNALS__"));
  if (internals && jsc_value_is_object(internals.get())) {
    // No text at all is null, as the reply script writes it; text that is
    // not JSON settles nothing, as that script would not have run.
    auto value = GObjectPtr<JSCValue>::adopt(*reply.value_json
                                                 ? jsc_value_new_from_json(context.get(), reply.value_json)
                                                 : jsc_value_new_null(context.get()));
    if (value) {
      auto done = GObjectPtr<JSCValue>::adopt(jsc_value_object_invoke_method(
          internals.get(), "runCallback", G_TYPE_UINT, reply.callback_id, JSC_TYPE_VALUE, value.get(), G_TYPE_NONE));
    }
  }
  jsc_context_clear_exception(context.get());
}

// The reply being delivered, for the listener below: set only for the
// length of its dispatch, on the web process's main thread.
struct Delivery {
  WebKitFrame* frame;
  const CallbackReply* reply;
};
const Delivery* g_delivery = nullptr;

void on_delivery() {
  if (g_delivery) run_callback(g_delivery->frame, *g_delivery->reply);
}

// The name under which a document's dispatching function is kept on the
// global object of this extension's world, made at its first reply: that
// global lives exactly as long as the document.
constexpr const char* kDispatchName = "dispatchReply";

GObjectPtr<JSCValue> dispatch_function(JSCContext* world) {
  auto known = GObjectPtr<JSCValue>::adopt(jsc_context_get_value(world, kDispatchName));
  if (known && jsc_value_is_function(known.get())) return known;
  auto make = GObjectPtr<JSCValue>::adopt(
      jsc_context_evaluate(world,
                           "(function (listener) {"
                           "  const target = new EventTarget();"
                           "  target.addEventListener('reply', listener);"
                           "  return function () { target.dispatchEvent(new Event('reply')); };"
                           "})",
                           -1));
  auto listener = GObjectPtr<JSCValue>::adopt(
      jsc_value_new_function(world, nullptr, G_CALLBACK(on_delivery), nullptr, nullptr, G_TYPE_NONE, 0));
  if (!make || !listener) return {};
  auto dispatch =
      GObjectPtr<JSCValue>::adopt(jsc_value_function_call(make.get(), JSC_TYPE_VALUE, listener.get(), G_TYPE_NONE));
  if (!dispatch || !jsc_value_is_function(dispatch.get())) return {};
  jsc_context_set_value(world, kDispatchName, dispatch.get());
  return dispatch;
}

// runCallback is called from an event listener of this extension's world,
// not straight from here: the engine performs a microtask checkpoint when a
// listener it called returns, as it does after an evaluated script, so the
// caller's promise reactions run at once. Called from outside any script,
// they would wait for whatever script ran next in the page, and an event
// emitted after the reply would be heard before it. The world's own
// EventTarget and Event are used: page script never runs there.
void deliver(WebKitFrame* frame, const CallbackReply& reply) {
  auto world = GObjectPtr<JSCContext>::adopt(webkit_frame_get_js_context_for_script_world(frame, sender_world()));
  if (!world) return;
  if (const auto dispatch = dispatch_function(world.get())) {
    // Restored, not cleared: a page that spins a nested loop inside its
    // callback may see another reply delivered meanwhile.
    const Delivery delivery{frame, &reply};
    const Delivery* outer = std::exchange(g_delivery, &delivery);
    auto done = GObjectPtr<JSCValue>::adopt(jsc_value_function_call(dispatch.get(), G_TYPE_NONE));
    g_delivery = outer;
  }
  jsc_context_clear_exception(world.get());
}

gboolean on_page_message(WebKitWebPage* page, WebKitUserMessage* message, gpointer) {
  if (g_strcmp0(webkit_user_message_get_name(message), kCallbackMessage) != 0) return FALSE;
  GVariant* parameters = webkit_user_message_get_parameters(message);
  if (!parameters || !g_variant_is_of_type(parameters, G_VARIANT_TYPE(kCallbackFormat))) return TRUE;
  const GVariantPtr document{g_variant_get_child_value(parameters, 0)};
  const GVariantPtr callback{g_variant_get_child_value(parameters, 1)};
  const GVariantPtr value{g_variant_get_child_value(parameters, 2)};
  const GObjectPtr<WebKitFrame> frame = main_frame(page);
  if (!frame) return TRUE;
  deliver(frame.get(), CallbackReply{g_variant_get_uint64(document.get()), g_variant_get_uint32(callback.get()),
                                     g_variant_get_string(value.get(), nullptr)});
  return TRUE;
}

void on_page_created(WebKitWebExtension*, WebKitWebPage* page, gpointer) {
  g_signal_connect(page, "user-message-received", G_CALLBACK(on_page_message), nullptr);
}

}  // namespace

extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize(WebKitWebExtension* extension) {
  g_signal_connect(webkit_script_world_get_default(), "window-object-cleared", G_CALLBACK(on_window_object_cleared),
                   nullptr);
  g_signal_connect(extension, "page-created", G_CALLBACK(on_page_created), nullptr);
}
