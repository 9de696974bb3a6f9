#pragma once
// The script that settles a posted call with a reply, as the shell writes it
// (run_callback_script with the callback id for an ok reply, the error id
// for an error), for tests and fuzzers that read it back.
#include <cstdint>
#include <string>

#include "web/bridge/bridge_call.h"
#include "web/bridge/ipc_message_endpoint.h"

namespace nuvri::testing {

inline std::string ipc_message_reply_script(std::uint32_t callback_id, std::uint32_t error_id,
                                            const BridgeReply& reply) {
  return run_callback_script(reply.is_ok() ? callback_id : error_id, ipc_message_reply_json(reply));
}

}  // namespace nuvri::testing
