#pragma once
// The scripts every page's main frame runs at document start, before any
// script of its own: the bridge (presence flag, transport, metadata, core),
// the built-in services' small scripts and the page API that sits on them.
// All of them are compiled in; the functions here only render constants into
// them and put them in order.
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nuvri {

// Defines `isShell` and, when missing, `__SHELL_INTERNALS__`.
std::string_view presence_script();

// The transport, rendered once per launch. The key lives only inside the
// script's closure; it goes in as a JSON string literal, so no key can end
// its literal early.
std::string render_transport_script(std::string_view invoke_key);

// `__SHELL_INTERNALS__.metadata` for one web view, its labels as JSON strings.
std::string render_metadata_script(std::string_view window_label, std::string_view webview_label);

// Pattern, internal ipc, callback table with invoke, and the event dispatch
// function, in one function scope; with `freeze_prototype` it first freezes
// Object.prototype.
std::string render_init_script(bool freeze_prototype);

// How a service's own page script is injected: in a function scope of its own.
std::string wrap_service_script(std::string_view script);

// The page scripts of the path and event services, unwrapped.
std::string_view path_constants_script();
std::string_view event_internals_script();

struct DocumentStartInputs {
  std::string_view transport_script;  // from render_transport_script, once per launch
  std::string_view window_label;
  std::string_view webview_label;
  bool freeze_prototype = false;
  // Unwrapped, in the order in which the services were registered.
  std::span<const std::string> service_scripts;
  bool global_page_scripts_enabled = false;
  std::span<const std::string_view> global_page_scripts;
  // Configured for this web view itself.
  std::span<const std::string> webview_scripts;
};

// Everything one web view injects at document start, in the order it must run.
std::vector<std::string> assemble_document_start_scripts(const DocumentStartInputs& inputs);

}  // namespace nuvri
