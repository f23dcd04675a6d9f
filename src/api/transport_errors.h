#pragma once

#include <chrono>
#include <cstddef>

#include "api/api_error.h"

namespace orvix {

// The errors that the HTTP transport reports, in the domains that ApiError documents. Each takes
// libcurl's own wording for its code and adds what happened, so that a description reads the
// same whichever layer noticed.

// libcurl failed with `code` (a CURLcode); `detail` is its error buffer, possibly empty.
ApiError transportError(int code, const char* detail);
// libcurl's transfer loop failed with `code` (a CURLMcode).
ApiError transferLoopError(int code);
// The caller's cancellation token ended the request.
ApiError cancelledError();
// Nothing was sent or received for `timeout`.
ApiError idleTimeoutError(std::chrono::milliseconds timeout);
// The whole transfer took longer than `deadline`.
ApiError deadlineError(std::chrono::milliseconds deadline);
// A response body, decoded, would be larger than the `limit` bytes kept for it.
ApiError bodyTooLargeError(std::size_t limit);
// A gzip body states in its trailer that, decoded, it is larger than the `limit` bytes kept for it.
ApiError statedTooLargeError(std::size_t limit);
// A response's header is larger than the `limit` bytes accepted for it.
ApiError headerTooLargeError(std::size_t limit);
// The exchange ended on an interim status (1xx, such as 101 Switching Protocols) with no final
// response after it: an "OrvixMobileAPI"/1 error that names the status, as for any status outside
// 200-299. Whatever followed the interim response was not a response body, so none is quoted.
ApiError interimStatusError(long status);
// A redirect leads to a scheme other than https, or to plain http where that is not allowed.
// The address is left out: it may carry the wallet address.
ApiError redirectRefusedError();
// A redirect's "Location" cannot be resolved to an address.
ApiError badLocationError();

}  // namespace orvix
