/*
 * Matches a call's origin against the current document's, whose URL is reparsed only when the id
 * changes.
 */
#include "web/bridge/call_document.h"

#include <utility>

namespace nuvri {

PageDocument CallDocument::of(const PageDocument& current, const Url& origin) {
  // A failed parse is cached too, and then matches no origin.
  if (current.id != cached_id_) {
    cached_id_ = current.id;
    auto url = Url::parse(current.url);
    cached_ = url ? std::optional<Url>(std::move(*url)) : std::nullopt;
  }
  if (current.id == 0 || !cached_ || !cached_->same_origin(origin)) return {};
  return current;
}

}  // namespace nuvri
