#pragma once
// Which document a scheme call belongs to. The engine names the caller only
// by the request's Origin; the web view names the document it had in its
// main frame when the request arrived. A call belongs to that document only
// when the two agree: a request from a document that has gone (or was not
// yet announced) is answered, but nothing for it is evaluated into another
// page.
#include <optional>

#include "settings/url.h"
#include "web/bridge/page_document.h"

namespace nuvri {

// Keeps the current document's parsed origin between calls: the scheme
// requests of a page come one after another from the same document.
class CallDocument {
 public:
  // `current` if `origin` is its origin, else none (an id of 0).
  PageDocument of(const PageDocument& current, const Url& origin);

 private:
  DocumentId cached_id_ = 0;
  std::optional<Url> cached_;
};

}  // namespace nuvri
