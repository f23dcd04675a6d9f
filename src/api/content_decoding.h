#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "api/http_transfer.h"
#include "api/result.h"
#include "platform/cancellation.h"

namespace orvix {

// The content codings a request offers ("Accept-Encoding") and a response may use.
inline constexpr std::string_view acceptedContentCodings = "gzip, deflate";

// The most of a content-coded body that is kept before it is decoded, for a body whose decoded
// form may be `limit` bytes: a little more than the limit, since data that does not compress
// grows by a few bytes in every coding.
std::size_t codedBodyLimit(std::size_t limit);

// `body` as it was sent in the codings that `contentEncoding` lists (a "Content-Encoding" value:
// names separated by commas, in the order they were applied; "identity" and empty names are no
// coding), decoded, at most `limit` bytes of it. The network thread only moves bytes: this runs on
// the thread that wants the body, so a small body that inflates to many megabytes holds up no other
// transfer, and `cancellation` stops it between pieces.
//
// Fails with a "CURLE" 61 error (bad content encoding) for a coding other than gzip and deflate,
// more than five codings, or damaged, truncated or trailing data; with a "CURLE" 63 error when the
// decoded body would be larger than `limit` (a gzip stream that says so in its trailer fails
// before any of it is inflated); with a "Cancellation" error when cancelled.
Result<std::string> decodeContent(std::string body, std::string_view contentEncoding,
                                  std::size_t limit,
                                  const platform::CancellationToken& cancellation = {});

// `response` with its body decoded within its bound and no coding left; an error passes through.
Result<HttpResponse> withContentDecoded(Result<HttpResponse> response,
                                        const platform::CancellationToken& cancellation = {});

}  // namespace orvix
