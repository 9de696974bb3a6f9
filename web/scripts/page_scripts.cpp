/*
 * Fills placeholders in embedded script templates and lines the results up as the list a web view
 * runs at document start. The transport script is rendered beforehand and passed in, while
 * metadata and init scripts are rendered anew for each list. Nothing is kept between calls, and
 * the returned list owns its strings, so the views in the inputs need to live only until the call
 * returns.
 */
#include "web/scripts/page_scripts.h"

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <span>
#include <utility>

#include "core_js.h"
#include "event_dispatch_js.h"
#include "event_internals_js.h"
#include "freeze_prototype_js.h"
#include "internal_ipc_js.h"
#include "metadata_js.h"
#include "path_constants_js.h"
#include "pattern_js.h"
#include "presence_js.h"
#include "serialize_payload_js.h"
#include "transport_js.h"
#include "web/events/channel_store.h"
#include "web/scripts/script_text.h"

namespace nuvri {
namespace {

// The name must not be empty: an empty one matches everywhere without advancing the scan, which
// would then never end.
struct Placeholder {
  std::string_view name;
  std::string value;
};

// One pass over the template: inserted values are never searched again, so a
// value that happens to spell another placeholder stays as it is.
std::string render_template(std::string_view source, std::span<const Placeholder> placeholders) {
  std::string out;
  out.reserve(source.size());
  std::size_t pos = 0;
  while (pos < source.size()) {
    bool replaced = false;
    // The first match wins, so a name that begins another must come after the longer one.
    for (const Placeholder& placeholder : placeholders) {
      if (source.substr(pos).starts_with(placeholder.name)) {
        out += placeholder.value;
        // With key abc, "k=__TEMPLATE_invoke_key__;" matches at 2, appends "abc" with its quotes
        // and resumes at 25, after the 23-character name.
        pos += placeholder.name.size();
        replaced = true;
        break;
      }
    }
    if (!replaced) out += source[pos++];
  }
  return out;
}

}  // namespace

std::string_view presence_script() { return embedded_text(embedded::presence_js); }

std::string render_transport_script(std::string_view invoke_key) {
  const Placeholder placeholders[] = {
      {"__TEMPLATE_invoke_key__", js_string_literal(invoke_key)},
      {"__TEMPLATE_channel_fetch_command__", js_string_literal(kChannelFetchCommand)},
      {"__TEMPLATE_serialize_payload__", std::string(embedded_text(embedded::serialize_payload_js))},
  };
  return render_template(embedded_text(embedded::transport_js), placeholders);
}

std::string render_metadata_script(std::string_view window_label, std::string_view webview_label) {
  const Placeholder placeholders[] = {
      {"__TEMPLATE_window_label__", js_string_literal(window_label)},
      {"__TEMPLATE_webview_label__", js_string_literal(webview_label)},
  };
  return render_template(embedded_text(embedded::metadata_js), placeholders);
}

std::string render_init_script(bool freeze_prototype) {
  std::string script = "(function () {\n";
  if (freeze_prototype) script += embedded_text(embedded::freeze_prototype_js);
  for (const auto part : {embedded::pattern_js, embedded::internal_ipc_js, embedded::core_js,
                          embedded::event_dispatch_js}) {
    script += embedded_text(part);
    // Ends a line comment that closes a part, which would otherwise swallow the next part or the
    // closing line.
    script += '\n';
  }
  script += "})();\n";
  return script;
}

std::string wrap_service_script(std::string_view script) {
  std::string wrapped = "(function () { ";
  wrapped += script;
  wrapped += " })();";
  return wrapped;
}

std::string_view path_constants_script() { return embedded_text(embedded::path_constants_js); }

std::string_view event_internals_script() { return embedded_text(embedded::event_internals_js); }

std::vector<std::string> assemble_document_start_scripts(const DocumentStartInputs& inputs) {
  std::vector<std::string> scripts;
  // The 4 are presence, transport, metadata and init. Global scripts count even when switched off:
  // 2 service, 3 disabled global and 1 web view script reserve 10 and yield 7.
  scripts.reserve(4 + inputs.service_scripts.size() + inputs.global_page_scripts.size() +
                  inputs.webview_scripts.size());
  // Must come first, since the metadata script needs the `__SHELL_INTERNALS__` object to exist.
  scripts.emplace_back(presence_script());
  scripts.emplace_back(inputs.transport_script);
  scripts.push_back(render_metadata_script(inputs.window_label, inputs.webview_label));
  scripts.push_back(render_init_script(inputs.freeze_prototype));
  for (const std::string& script : inputs.service_scripts) scripts.push_back(wrap_service_script(script));
  if (inputs.global_page_scripts_enabled) {
    for (const std::string_view script : inputs.global_page_scripts) scripts.emplace_back(script);
  }
  // Added without a wrapper, unlike service scripts.
  for (const std::string& script : inputs.webview_scripts) scripts.push_back(script);
  return scripts;
}

}  // namespace nuvri
