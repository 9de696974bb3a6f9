#include "platform/common/scheme_tasks.h"

#include <iterator>

namespace nuvri::platform {

SchemeTaskLedger::Ticket SchemeTaskLedger::begin(const void* task) {
  const Ticket ticket = next_++;
  open_.emplace(ticket, task);
  return ticket;
}

void SchemeTaskLedger::stop(const void* task) {
  // Only the newest ticket of an address can be the task the engine means;
  // older ones of the same address were finished or stopped already, or
  // belong to a task that is gone, and closing them too is harmless.
  for (auto entry = open_.begin(); entry != open_.end();) {
    entry = entry->second == task ? open_.erase(entry) : std::next(entry);
  }
}

bool SchemeTaskLedger::finish(Ticket ticket) { return open_.erase(ticket) == 1; }

void SchemeTaskLedger::stop_all() { open_.clear(); }

}  // namespace nuvri::platform
