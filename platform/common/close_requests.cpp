#include "platform/common/close_requests.h"

#include <utility>

namespace nuvri::platform {

bool CloseQuestion::ask(const std::function<void()>& request) {
  // A question asked while one is open (the request handling asked again)
  // shares its answer.
  const bool outer = !std::exchange(asking_, true);
  if (outer) let_go_ = false;
  request();
  if (!outer) return let_go_;
  asking_ = false;
  return std::exchange(let_go_, false);
}

bool CloseQuestion::take_as_answer() {
  if (!asking_) return false;
  let_go_ = true;
  return true;
}

}  // namespace nuvri::platform
