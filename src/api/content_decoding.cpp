#include "api/content_decoding.h"

#include <curl/curl.h>
#include <strings.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "api/transport_errors.h"

namespace orvix {
namespace {

enum class Coding { gzip, deflate };

// libcurl decodes at most this many codings in a row, and so do we.
constexpr std::size_t mostCodings = 5;
// Output is produced a piece at a time, so that cancellation is seen between pieces.
constexpr std::size_t pieceSize = std::size_t{64} << 10;

ApiError badCoding(const char* what) {
  return transportError(CURLE_BAD_CONTENT_ENCODING, what);
}

// The codings of a "Content-Encoding" value in the order they are to be undone (the last applied
// first), or the error that makes the body undecodable.
Result<std::vector<Coding>> codingsToUndo(std::string_view value) {
  std::vector<Coding> codings;
  while (!value.empty()) {
    const std::size_t comma = value.find(',');
    std::string_view name = value.substr(0, comma);
    value = comma == std::string_view::npos ? std::string_view() : value.substr(comma + 1);
    while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) name.remove_prefix(1);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
    const auto is = [name](std::string_view known) {
      return name.size() == known.size() &&
             strncasecmp(name.data(), known.data(), name.size()) == 0;
    };
    if (name.empty() || is("identity")) continue;
    if (is("gzip") || is("x-gzip")) {
      codings.push_back(Coding::gzip);
    } else if (is("deflate")) {
      codings.push_back(Coding::deflate);
    } else {
      return badCoding("the response is in a content coding that was not offered");
    }
    if (codings.size() > mostCodings) return badCoding("the response has too many content codings");
  }
  std::reverse(codings.begin(), codings.end());
  return codings;
}

// What a gzip stream says of its size: the last member's length modulo 2^32, in its last four
// bytes (every byte of a well-formed body belongs to a member). When that is more than the limit
// the body is larger than the limit or damaged, and fails either way; it fails with what it
// states, so that a damaged stream is not taken for a large one.
// Nothing (0) for a body too short to be a member.
std::uint32_t gzipStatedSize(std::string_view body) {
  constexpr std::size_t smallestMember = 18;  // header and trailer
  if (body.size() < smallestMember) return 0;
  const auto byte = [&body](std::size_t fromEnd) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(body[body.size() - fromEnd]));
  };
  return byte(4) | byte(3) << 8 | byte(2) << 16 | byte(1) << 24;
}

// A zlib stream's first two bytes: deflate as its method, and a check that makes them a multiple
// of 31.
bool hasZlibHeader(std::string_view data) {
  if (data.size() < 2) return false;
  const auto method = static_cast<unsigned char>(data[0]);
  const auto flags = static_cast<unsigned char>(data[1]);
  return (method & 0x0f) == Z_DEFLATED && (method >> 4) <= 7 && (method << 8 | flags) % 31 == 0;
}

bool startsGzipMember(const z_stream& stream) {
  return stream.avail_in >= 2 && stream.next_in[0] == 0x1f && stream.next_in[1] == 0x8b;
}

class Inflater {
 public:
  explicit Inflater(int windowBits) { ok_ = inflateInit2(&stream_, windowBits) == Z_OK; }
  ~Inflater() {
    if (ok_) inflateEnd(&stream_);
  }
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;

  bool ok() const { return ok_; }
  z_stream& stream() { return stream_; }

 private:
  z_stream stream_{};
  bool ok_ = false;
};

// One coding undone, at most `limit` bytes of output. The output grows with what is inflated,
// a piece at a time, so that only what the data really holds is ever touched; a gzip stream's
// stated size is the peer's claim and sizes nothing. It is believed only to refuse: a stream that
// states more than the limit fails once its first piece has inflated without error and more
// remains, before the rest is inflated.
Result<std::string> inflateAll(std::string_view input, Coding coding, std::size_t limit,
                               const platform::CancellationToken& cancellation) {
  const std::size_t stated = coding == Coding::gzip ? gzipStatedSize(input) : 0;
  // Some servers send "deflate" as bare deflate data, without the zlib wrapper that HTTP names;
  // libcurl and browsers accept both, and so do we.
  const int windowBits = coding == Coding::gzip ? MAX_WBITS + 16
                         : hasZlibHeader(input) ? MAX_WBITS
                                                : -MAX_WBITS;
  Inflater inflater(windowBits);
  if (!inflater.ok()) return transportError(CURLE_OUT_OF_MEMORY, "");
  z_stream& stream = inflater.stream();
  // A body is kept whole before it is decoded, and bounded well below 4 GB.
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
  stream.avail_in = static_cast<uInt>(input.size());

  std::string output;
  // A first guess from the bytes that did arrive; the string grows from there as strings do.
  output.reserve(std::min(std::max(input.size() * 2, pieceSize), limit));
  std::string piece(pieceSize, '\0');
  for (bool first = true;; first = false) {
    if (cancellation.isCancelled()) return cancelledError();
    stream.next_out = reinterpret_cast<Bytef*>(piece.data());
    stream.avail_out = static_cast<uInt>(piece.size());
    const int status = inflate(&stream, Z_NO_FLUSH);
    const std::size_t made = piece.size() - stream.avail_out;
    if (made > limit - output.size()) return bodyTooLargeError(limit);
    output.append(piece.data(), made);

    if (status == Z_MEM_ERROR) return transportError(CURLE_OUT_OF_MEMORY, "");
    if (status == Z_NEED_DICT || status == Z_DATA_ERROR || status == Z_STREAM_ERROR) {
      return badCoding(coding == Coding::gzip ? "the gzip data is damaged"
                                              : "the deflate data is damaged");
    }
    // A stream that ended, or that the first piece read to its last byte, shows its real size.
    if (first && stated > limit && status != Z_STREAM_END && stream.avail_in > 0) {
      return statedTooLargeError(limit);
    }
    if (status == Z_STREAM_END) {
      if (stream.avail_in == 0) break;
      // Concatenated gzip members make one body, as gunzip reads them.
      if (coding == Coding::gzip && startsGzipMember(stream)) {
        if (inflateReset(&stream) != Z_OK) return badCoding("the gzip data is damaged");
        continue;
      }
      return badCoding("the response has data after the end of its content coding");
    }
    // No progress with every byte read: the data ends before its coding does.
    if (status == Z_BUF_ERROR && stream.avail_in == 0 && stream.avail_out > 0) {
      return badCoding("the response ends in the middle of its content coding");
    }
  }
  return output;
}

}  // namespace

std::size_t codedBodyLimit(std::size_t limit) {
  // Stored deflate blocks add 5 bytes in 65535, gzip's header and trailer 18 and more: a
  // sixteenth and a kilobyte cover any real coder, five deep.
  return limit + limit / 16 + 1024;
}

Result<std::string> decodeContent(std::string body, std::string_view contentEncoding,
                                  std::size_t limit,
                                  const platform::CancellationToken& cancellation) {
  Result<std::vector<Coding>> codings = codingsToUndo(contentEncoding);
  if (!codings) return codings.error();
  for (std::size_t i = 0; i < codings->size(); ++i) {
    // An empty body is empty in any coding (the answer to a HEAD, a 204).
    if (body.empty()) break;
    // Between codings the data is still coded, and is bounded as a coded body is.
    const bool last = i + 1 == codings->size();
    Result<std::string> decoded =
        inflateAll(body, (*codings)[i], last ? limit : codedBodyLimit(limit), cancellation);
    if (!decoded) return decoded.error();
    body = std::move(decoded).value();
  }
  if (body.size() > limit) return bodyTooLargeError(limit);
  return body;
}

Result<HttpResponse> withContentDecoded(Result<HttpResponse> response,
                                        const platform::CancellationToken& cancellation) {
  if (!response || response->contentEncoding.empty()) return response;
  Result<std::string> body = decodeContent(std::move(response->body), response->contentEncoding,
                                           response->bodyLimit, cancellation);
  if (!body) return body.error();
  response->body = std::move(body).value();
  response->contentEncoding.clear();
  return response;
}

}  // namespace orvix
