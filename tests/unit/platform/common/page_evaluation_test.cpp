// What the page does with these texts is shown in a real engine
// (tests/e2e/security_document_identity_test.cpp); here only their reading.
#include "platform/common/page_evaluation.h"

#include <gtest/gtest.h>

namespace nuvri::platform {
namespace {

// The first letter tells how to read the rest: after "v" comes the JSON value, after "e" the error
// message, so "eno: really" fails with "no: really". "u" reads as null, and "g" as a document that
// is gone.
TEST(PageEvaluation, ResultTextsAreRead) {
  EXPECT_EQ(read_script_result("v{\"a\":[1,2]}"), EvaluationResult("{\"a\":[1,2]}"));
  EXPECT_EQ(read_script_result("v\"u\""), EvaluationResult("\"u\""));
  EXPECT_EQ(read_script_result("u"), EvaluationResult("null"));
  EXPECT_EQ(read_script_result("g"), EvaluationResult(std::unexpected(std::string(kDocumentGone))));
  EXPECT_EQ(read_script_result("eno: really"), EvaluationResult(std::unexpected(std::string("no: really"))));
  // No text, an empty text and one without a known first letter are all errors.
  for (const auto text : {std::optional<std::string_view>{}, std::optional<std::string_view>{""},
                          std::optional<std::string_view>{"{\"forged\":1}"}}) {
    EXPECT_FALSE(read_script_result(text).has_value());
  }
}

TEST(PageEvaluation, ScriptLiteralsEscapeWhatEndsAStringInAnyEngine) {
  EXPECT_EQ(script_literal("a\"b\\c\n\x01"), "\"a\\\"b\\\\c\\u000a\\u0001\"");
  // JavaScript counts U+2028 and U+2029 as line ends, so they are escaped; other non-ASCII text
  // passes unchanged.
  EXPECT_EQ(script_literal("x\u2028y\u2029z\u00e9"), "\"x\\u2028y\\u2029z\u00e9\"");
}

}  // namespace
}  // namespace nuvri::platform
