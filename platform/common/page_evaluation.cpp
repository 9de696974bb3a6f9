/*
 * Wraps a script or an async function body in JavaScript source text, and decodes the text that
 * source yields. The first letter of a result is the contract between the two halves: kWriteResult
 * writes "v" or "u", script_with_result adds "g" for the wrong document, and script_posting_result
 * adds "e" for a rejection. read_script_result switches on the same letters, so a change to one
 * side needs the other. Nothing is kept between calls.
 */
#include "platform/common/page_evaluation.h"

#include <array>

namespace nuvri::platform {
namespace {

// Writes the value as JSON text; "u" when JSON has none for it (undefined,
// a function), which platform.h reports as null.
constexpr std::string_view kWriteResult =
    "(function (value) { var text = JSON.stringify(value); return typeof text === \"string\" ? \"v\" + text : \"u\"; })";

// The id is printed in decimal, so it needs no escaping: id 7 gives window.__SHELL_DOCUMENT__ ===
// "7".
std::string document_test(DocumentId id) { return "window.__SHELL_DOCUMENT__ === \"" + std::to_string(id) + "\""; }

}  // namespace

std::string script_literal(std::string_view script) {
  static constexpr std::array<char, 16> kHex{'0', '1', '2', '3', '4', '5', '6', '7',
                                             '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
  std::string literal;
  // Room for the two quotes and some escapes, 92 bytes for a script of 80; heavier escaping just
  // makes the string grow.
  literal.reserve(script.size() + script.size() / 8 + 2);
  literal.push_back('"');
  for (std::size_t i = 0; i < script.size(); ++i) {
    // Plain char may be signed: a UTF-8 byte would then be negative, pass the test below 0x20 and
    // index kHex out of range.
    const auto byte = static_cast<unsigned char>(script[i]);
    if (byte == '"' || byte == '\\') {
      literal.push_back('\\');
      literal.push_back(static_cast<char>(byte));
    } else if (byte < 0x20) {
      literal.append("\\u00");
      literal.push_back(kHex[byte >> 4]);
      literal.push_back(kHex[byte & 0xf]);
    } else if (byte == 0xe2 && i + 2 < script.size() && static_cast<unsigned char>(script[i + 1]) == 0x80 &&
               (static_cast<unsigned char>(script[i + 2]) & 0xfe) == 0xa8) {
      // U+2028 and U+2029 end a string literal in older engines.
      literal.append(static_cast<unsigned char>(script[i + 2]) == 0xa8 ? "\\u2028" : "\\u2029");
      // The lead byte is passed by the loop's own step, so only the other two of the three are
      // skipped here.
      i += 2;
    } else {
      literal.push_back(static_cast<char>(byte));
    }
  }
  literal.push_back('"');
  return literal;
}

std::string script_in_document(DocumentId id, std::string_view script) {
  std::string guarded = "if (" + document_test(id) + ") {\n";
  guarded.reserve(guarded.size() + script.size() + 2);
  guarded.append(script);
  // The line break keeps a script ending in a // comment from swallowing the brace.
  guarded.append("\n}");
  return guarded;
}

std::string script_in_document_or_gone(DocumentId id, std::string_view script) {
  std::string guarded = script_in_document(id, script);
  // Relies on the guarded text ending with the closing brace of its if, which this else then
  // belongs to.
  guarded.append(" else { throw new Error(\"");
  guarded.append(kDocumentGone);
  guarded.append("\"); }");
  return guarded;
}

std::string script_with_result(std::string_view script, std::optional<DocumentId> document) {
  // A direct eval in global code: the script runs in the global scope.
  std::string run = std::string(kWriteResult) + "(eval(" + script_literal(script) + "))";
  if (!document) return run;
  // A conditional expression, not an if, so that both outcomes are a value; the eval is reached
  // only when the test holds.
  return "(" + document_test(*document) + ") ? " + run + " : \"g\"";
}

std::string function_body_with_result(std::string_view function_body) {
  // A rejection is thrown by the await and leaves the body as an exception, so it never becomes an
  // "e" text here.
  std::string body = "var __shellResult = await (async () => {\n";
  body.append(function_body);
  body.append("\n})();\nreturn ");
  body.append(kWriteResult);
  body.append("(__shellResult);");
  return body;
}

std::string script_posting_result(std::string_view function_body, std::uint64_t call) {
  std::string script = "(function () {\n  var handler = window.webkit.messageHandlers.ipc;\n  var prefix = \"r";
  // Handler and prefix are fixed before the function body starts. Call 12 settling with the number
  // 5 posts "r12:v5".
  script.append(std::to_string(call));
  script.append(":\";\n  (async () => {\n");
  script.append(function_body);
  script.append("\n  })().then(");
  script.append(kWriteResult);
  script.append(
      ", function (error) {\n"
      "    return \"e\" + String(error instanceof Error ? error.message : error);\n"
      "  }).then(function (text) { handler.postMessage(prefix + text); });\n"
      "})();\nundefined;");
  return script;
}

EvaluationResult read_script_result(std::optional<std::string_view> text) {
  // Must come first: front() on an empty view is undefined.
  if (!text || text->empty()) return std::unexpected(std::string("the page gave no result"));
  switch (text->front()) {
    case 'v': return std::string(text->substr(1));
    case 'u': return std::string("null");
    case 'g': return std::unexpected(std::string(kDocumentGone));
    case 'e': return std::unexpected(std::string(text->substr(1)));
    default: return std::unexpected(std::string("the page gave no result"));
  }
}

}  // namespace nuvri::platform
