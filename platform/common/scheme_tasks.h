#pragma once
// Which of an engine's scheme tasks may still be answered. Some engines stop
// a task themselves (the page navigated away, the request was cancelled) and
// treat any answer to a stopped task as a fault; the answer may still be on
// its way from another thread when that happens. Each started task gets a
// ticket, and an answer is handed to the engine only while its ticket is
// open. Tickets are never reused, so an engine that reuses the address of a
// finished task for a new one cannot have the old task's late answer land on
// the new one. Main thread only, like the engine's calls.
#include <cstdint>
#include <map>

namespace nuvri::platform {

class SchemeTaskLedger {
 public:
  using Ticket = std::uint64_t;

  // The engine has started `task`; the ticket its answer must show.
  Ticket begin(const void* task);
  // The engine has stopped `task`: whatever answer comes later is dropped.
  void stop(const void* task);
  // True exactly once, for an open ticket: the caller answers the engine now.
  bool finish(Ticket ticket);
  // The web view is going: no task of it is answered any more.
  void stop_all();

 private:
  Ticket next_ = 1;
  std::map<Ticket, const void*> open_;
};

}  // namespace nuvri::platform
