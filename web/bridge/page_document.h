#pragma once
// One document shown in a web view's main frame, as the engine identifies
// it. A new document (a navigation, a reload) gets a new id, so what was
// meant for one document can be kept from the document that replaced it.
#include <cstdint>
#include <string>

namespace nuvri {

using DocumentId = std::uint64_t;

struct PageDocument {
  // 0: no document is known yet.
  DocumentId id = 0;
  // The document's URL as the document itself reports it; empty when it has
  // an opaque origin or is not known.
  std::string url;
  friend bool operator==(const PageDocument&, const PageDocument&) = default;
};

}  // namespace nuvri
