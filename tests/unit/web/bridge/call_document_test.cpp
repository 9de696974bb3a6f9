/*
 * Checks which document a call is credited to. The lookup takes the page's current document and
 * the caller's origin, and gives back that document when the origins match or an empty one, id 0,
 * when they don't.
 */
#include "web/bridge/call_document.h"

#include <gtest/gtest.h>

#include <string>

namespace nuvri {
namespace {

// Dereferences the parse result unchecked, so the text must be a valid URL.
Url origin(std::string_view text) { return *Url::parse(text); }

TEST(CallDocument, ACallBelongsToTheCurrentDocumentOnlyWhenItsOriginIsThatDocuments) {
  struct Case {
    PageDocument current;
    std::string origin;
    DocumentId belongs_to;
  };
  const Case cases[] = {
      {{7, "shell://localhost/index.html"}, "shell://localhost", 7},
      {{7, "http://127.0.0.1:8080/app/page?x#y"}, "http://127.0.0.1:8080", 7},
      // A remote page redirected toward the local one, calling before the
      // local document was announced.
      {{7, "shell://localhost/index.html"}, "https://remote.test", 0},
      {{7, "http://127.0.0.1:8080/"}, "http://127.0.0.1:8081", 0},
      // No document yet, or one whose origin is opaque.
      {{0, "shell://localhost/index.html"}, "shell://localhost", 0},
      {{7, ""}, "shell://localhost", 0},
  };
  for (const Case& c : cases) {
    // A fresh instance for each row keeps one row from influencing the next.
    CallDocument documents;
    EXPECT_EQ(documents.of(c.current, origin(c.origin)).id, c.belongs_to) << c.current.url << " from " << c.origin;
  }
}

TEST(CallDocument, TheNextDocumentIsJudgedByItsOwnOrigin) {
  CallDocument documents;
  const PageDocument local{1, "shell://localhost/index.html"};
  const PageDocument remote{2, "https://remote.test/"};
  // One instance judges both documents in turn. If the remote origin from the third call were
  // kept, the last would wrongly return `local`.
  EXPECT_EQ(documents.of(local, origin("shell://localhost")), local);
  EXPECT_EQ(documents.of(remote, origin("shell://localhost")), PageDocument{});
  EXPECT_EQ(documents.of(remote, origin("https://remote.test")), remote);
  EXPECT_EQ(documents.of(local, origin("https://remote.test")), PageDocument{});
}

}  // namespace
}  // namespace nuvri
