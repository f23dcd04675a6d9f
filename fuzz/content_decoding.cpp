// Content decoding of arbitrary bodies: never a crash, never more than the bound, only the two
// typed failures; and anything zlib codes (as gzip, zlib-wrapped or bare deflate) decodes back to
// itself. The first byte picks the coding and the compression level; the rest is the body.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "api/content_decoding.h"
#include "fuzz_check.h"

namespace {

constexpr std::size_t limit = std::size_t{64} << 10;

std::string compressed(std::string_view plain, int windowBits, int level) {
  z_stream stream{};
  FUZZ_REQUIRE(deflateInit2(&stream, level, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) == Z_OK);
  std::string out(deflateBound(&stream, plain.size()) + 64, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.data()));
  stream.avail_in = static_cast<uInt>(plain.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  FUZZ_REQUIRE(deflate(&stream, Z_FINISH) == Z_STREAM_END);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const unsigned choice = data[0];
  const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
  constexpr const char* codings[] = {"gzip", "deflate", "deflate, gzip", "x-gzip, identity"};
  const char* coding = codings[choice % 4];

  const orvix::Result<std::string> decoded = orvix::decodeContent(body, coding, limit);
  if (decoded) {
    FUZZ_REQUIRE(decoded->size() <= limit);
  } else {
    FUZZ_REQUIRE(decoded.error().domain == "CURLE");
    FUZZ_REQUIRE(decoded.error().code == 61 || decoded.error().code == 63);
  }

  // The body as plain text, coded by zlib, comes back unchanged.
  constexpr int windows[] = {MAX_WBITS + 16, MAX_WBITS, -MAX_WBITS};
  const int window = windows[(choice / 4) % 3];
  const int level = static_cast<int>(choice / 12 % 10);
  const std::string coded = compressed(body, window, level);
  const orvix::Result<std::string> back =
      orvix::decodeContent(coded, window == MAX_WBITS + 16 ? "gzip" : "deflate", limit);
  FUZZ_REQUIRE(back.has_value());
  FUZZ_REQUIRE(*back == body);
  return 0;
}
