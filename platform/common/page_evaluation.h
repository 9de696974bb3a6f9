#pragma once
// Script texts for engines whose evaluation hands back native values (a
// number object, a dictionary without key order) rather than JSON text, and
// the reading of what those scripts return. The page's own JSON.stringify
// writes the value inside the page, so the text is the one platform.h
// promises, keys in the page's order included; the script is run with a
// direct eval, so its completion value, its global declarations and its
// exceptions are as if it ran on its own.
//
// The texts also keep a script to the document it was meant for: the page
// compares window.__SHELL_DOCUMENT__, which the backend's document-start
// script defines before any page script runs, as an own property of window
// that is neither writable nor configurable. A page can therefore neither
// change it nor shadow it (a global let or const of that name is a syntax
// error, and so is one of `window`), and the comparison is a strict one
// against a string literal, so no page function runs to decide it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace nuvri::platform {

// The answers of a web view (document_webview.h) that cannot run what it
// was asked to.
inline constexpr std::string_view kWebViewGone = "the web view is gone";
inline constexpr std::string_view kDocumentGone = "the document is gone";

// `script` as a JavaScript string literal (quotes included).
std::string script_literal(std::string_view script);

// Runs `script` only in the document `id`; nothing otherwise.
std::string script_in_document(DocumentId id, std::string_view script);
// As above, for engines that report a script's completion value and its
// exception themselves: in another document it throws "the document is gone".
std::string script_in_document_or_gone(DocumentId id, std::string_view script);

// Evaluates to text that read_script_result turns into the result of
// `script`; with `document`, only in that document ("the document is gone"
// otherwise).
std::string script_with_result(std::string_view script, std::optional<DocumentId> document = std::nullopt);

// The body of an async function that runs `function_body` as one and
// returns text for read_script_result once its promise has settled.
std::string function_body_with_result(std::string_view function_body);

// For engines that cannot wait for a promise on the shell's behalf: a script
// that runs `function_body` as an async function and, once it has settled,
// posts "r<call>:" + a result text to the "ipc" message handler (read by
// posted_messages.h). The handler is taken as the page has it then: a page
// that replaced it can only keep its own results from arriving or change
// them, as it could by computing something else.
std::string script_posting_result(std::string_view function_body, std::uint64_t call);

// What the scripts above evaluated to (or posted); nullopt when it was not
// text (a page that replaced JSON.stringify, say), which is an error; "e"
// and a message is a rejection.
EvaluationResult read_script_result(std::optional<std::string_view> text);

}  // namespace nuvri::platform
