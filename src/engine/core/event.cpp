/*
 * Turns an exception caught in an event handler into one log line, naming the owner when known.
 */
#include "engine/core/event.h"

#include "engine/log/log.h"

namespace gf::detail {

void ReportHandlerException(const std::string& owner, std::exception_ptr error) {
    LogError("Event handler" + (owner.empty() ? std::string() : " of " + owner) +
             " failed: " + DescribeException(error));
}

}  // namespace gf::detail
