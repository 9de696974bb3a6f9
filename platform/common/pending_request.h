#pragma once
// When a scheme request is finished, and on which thread its engine handle is
// let go of, whatever thread the answer comes from.
#include <optional>
#include <utility>

#include "platform/platform.h"
#include "web/bridge/http_message.h"

namespace nuvri::platform {

// Keeps an engine's request alive until it is answered. `Request` is the
// backend's owning handle (a retained GObject, a retained Objective-C
// object); `Finish` hands the response to the engine. Both only ever run on
// the main thread: the last reference is always dropped there, whichever
// thread lets go of the pending request. An answer given on the main thread
// (a command that replies at once) finishes the request there and then:
// waiting for the next turn of the loop is a measurable part of a round trip.
// A second answer is ignored.
template <typename Request, typename Finish>
class PendingRequest {
 public:
  PendingRequest(EventLoop& loop, Request request, Finish finish)
      : loop_(loop), request_(std::move(request)), finish_(std::move(finish)) {}
  PendingRequest(const PendingRequest&) = delete;
  PendingRequest& operator=(const PendingRequest&) = delete;
  ~PendingRequest() {
    if (request_ && !loop_.on_main_thread()) loop_.post([request = std::move(*request_)] {});
  }

  void answer(HttpResponse response) {
    if (!request_) return;
    Request request = std::move(*request_);
    request_.reset();
    if (loop_.on_main_thread()) {
      finish_(request, std::move(response));
      return;
    }
    loop_.post([finish = finish_, request = std::move(request), response = std::move(response)]() mutable {
      finish(request, std::move(response));
    });
  }

 private:
  EventLoop& loop_;
  std::optional<Request> request_;
  Finish finish_;
};

}  // namespace nuvri::platform
