/*
 * Checks decodeContent and withContentDecoded against bodies built here with zlib: gzip,
 * zlib-wrapped and bare deflate streams, stacked codings, and gzip streams whose trailer states a
 * false size. Each table-driven test runs every row under its own trace name against a 1 MiB
 * bound. The tests check that decoding succeeds, fails with CURLE code 61 or 63 and a telling
 * description, stops on a cancelled token, or, for a whole response, applies the bound carried in
 * that response.
 */
#include "api/content_decoding.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>

#include "zlib_streams.h"

namespace orvix {
namespace {

std::string gzip(const std::string& plain) {
  // In zlib's window-bits convention, adding 16 selects the gzip wrapper, plain MAX_WBITS selects
  // the zlib wrapper, and a negative value selects raw deflate with no wrapper.
  return testing::zlibCompressed(plain, MAX_WBITS + 16);
}
std::string zlibWrapped(const std::string& plain) {
  return testing::zlibCompressed(plain, MAX_WBITS);
}
std::string bareDeflate(const std::string& plain) {
  return testing::zlibCompressed(plain, -MAX_WBITS);
}

// A gzip stream whose trailer claims `size` bytes, whatever it holds.
std::string withStatedSize(std::string stream, std::uint32_t size) {
  for (int i = 0; i < 4; ++i) {
    // The gzip trailer's last four bytes hold the stated size, least significant byte first, so a
    // size of 100 is written as 0x64, 0, 0, 0.
    stream[stream.size() - 4 + i] = static_cast<char>(size >> (8 * i) & 0xff);
  }
  return stream;
}

const std::string text = R"({"ok":true,"events":[],"orders":[],"error":"é ünïcode"})";
// The bound is 1 MiB, 1048576 bytes, so the 'exactly the limit' row must still decode.
constexpr std::size_t limit = std::size_t{1} << 20;

TEST(ContentDecoding, UndoesEveryCodingItOffers) {
  const struct {
    const char* name;
    std::string body;
    const char* encoding;
    std::string expected;
  } cases[] = {
      {"no coding", text, "", text},
      {"identity", text, "identity", text},
      {"gzip", gzip(text), "gzip", text},
      {"x-gzip, any letter case", gzip(text), "X-GZip", text},
      {"deflate in its zlib wrapper", zlibWrapped(text), "deflate", text},
      {"deflate without the wrapper", bareDeflate(text), "deflate", text},
      {"two codings, undone last first", gzip(zlibWrapped(text)), "deflate, gzip", text},
      {"identity and spaces around names", gzip(text), " identity ,\tgzip ", text},
      {"two gzip members make one body", gzip("first half, ") + gzip("second half"), "gzip",
       "first half, second half"},
      {"an empty body in a coding", "", "gzip", ""},
      {"exactly the limit", gzip(std::string(limit, 'x')), "gzip", std::string(limit, 'x')},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    // Every row passes the same bound; only the body and the coding list change.
    const Result<std::string> decoded = decodeContent(row.body, row.encoding, limit);
    ASSERT_TRUE(decoded) << decoded.error().description;
    EXPECT_TRUE(*decoded == row.expected);  // not EXPECT_EQ: no megabyte failure messages
  }
}

TEST(ContentDecoding, RefusesWhatItCannotDecodeWithATypedError) {
  const std::string whole = gzip(text);
  std::string flipped = whole;
  // XOR-ing one middle byte with 0x55 damages the compressed data but keeps its length, so the
  // stream is corrupt rather than cut short.
  flipped[whole.size() / 2] = static_cast<char>(flipped[whole.size() / 2] ^ 0x55);
  const struct {
    const char* name;
    std::string body;
    const char* encoding;
    const char* detail;
  } cases[] = {
      {"a coding that was not offered", whole, "br", "not offered"},
      {"an unknown coding after a known one", whole, "gzip, compress", "not offered"},
      {"six codings", whole, "gzip, gzip, gzip, gzip, gzip, gzip", "too many"},
      {"cut short", whole.substr(0, whole.size() - 9), "gzip", "ends in the middle"},
      {"damaged", flipped, "gzip", "damaged"},
      {"not gzip at all", text, "gzip", ""},
      {"bytes after the end", whole + "tail", "gzip", "after the end"},
      {"deflate cut short", zlibWrapped(text).substr(0, 10), "deflate", "ends in the middle"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const Result<std::string> decoded = decodeContent(row.body, row.encoding, limit);
    // Every refusal must carry CURLE code 61. The 'not gzip at all' row has an empty detail, which
    // find matches at position 0 in any description.
    ASSERT_FALSE(decoded);
    EXPECT_EQ(decoded.error().domain, "CURLE");
    EXPECT_EQ(decoded.error().code, 61) << decoded.error().description;  // BAD_CONTENT_ENCODING
    EXPECT_NE(decoded.error().description.find(row.detail), std::string::npos)
        << decoded.error().description;
  }
}

// A small body that inflates to more than the limit fails with the limit's error. An honest gzip
// trailer gives it away before anything is inflated; a lying one is caught by the bound as the
// output grows, and so is deflate, which states no size, and a bomb inside another coding.
TEST(ContentDecoding, StopsAtItsBoundHoweverTheSizeIsHidden) {
  const std::string plain(4 * limit, 'a');
  const std::string honest = gzip(plain);
  // 4 MiB of one letter compresses to less than 16384 bytes, so every row here is a small body
  // that would inflate past the bound.
  ASSERT_LT(honest.size(), limit / 64);
  const struct {
    const char* name;
    std::string body;
    const char* encoding;
    const char* says;
  } cases[] = {
      {"gzip stating its size", honest, "gzip", "states that it is larger than the 1 MB"},
      {"gzip stating a small size", withStatedSize(honest, 100), "gzip", "larger than the 1 MB"},
      {"gzip stating exactly the limit", withStatedSize(honest, limit), "gzip",
       "larger than the 1 MB"},
      {"one byte over, stated truly", gzip(std::string(limit + 1, 'a')), "gzip", "1 MB"},
      {"deflate", zlibWrapped(plain), "deflate", "larger than the 1 MB"},
      {"a bomb inside a second coding", zlibWrapped(honest), "gzip, deflate", "1 MB"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    // The bound has to hold wherever the size hides: in a true trailer, a false trailer, a deflate
    // stream with no size, or a coding nested inside another.
    const Result<std::string> decoded = decodeContent(row.body, row.encoding, limit);
    ASSERT_FALSE(decoded);
    EXPECT_EQ(decoded.error().code, 63) << decoded.error().description;  // FILESIZE_EXCEEDED
    EXPECT_NE(decoded.error().description.find(row.says), std::string::npos)
        << decoded.error().description;
  }
}

TEST(ContentDecoding, ACancelledDecodeEndsWithACancellation) {
  platform::CancellationToken cancellation;
  // The token is cancelled before decodeContent is called, so only the cancellation itself can
  // decide the outcome.
  cancellation.cancel();
  const Result<std::string> decoded = decodeContent(gzip(text), "gzip", limit, cancellation);
  ASSERT_FALSE(decoded);
  EXPECT_EQ(decoded.error().domain, "Cancellation");
}

// A response comes off the network thread coded; decoding it keeps its status, applies the bound
// it came with and leaves no coding behind.
TEST(ContentDecoding, AResponseIsDecodedWithinItsOwnBound) {
  const Result<HttpResponse> decoded =
      withContentDecoded(HttpResponse{503, gzip("busy"), "gzip", 64});
  ASSERT_TRUE(decoded) << decoded.error().description;
  EXPECT_EQ(decoded->status, 503);
  EXPECT_EQ(decoded->body, "busy");
  EXPECT_EQ(decoded->contentEncoding, "");

  const Result<HttpResponse> overBound =
      withContentDecoded(HttpResponse{503, gzip(std::string(65, 'e')), "gzip", 64});
  ASSERT_FALSE(overBound);
  // A 65-byte body is one byte over that bound, and the error description names the response's own
  // 64 bytes.
  EXPECT_NE(overBound.error().description.find("64 bytes"), std::string::npos)
      << overBound.error().description;
}

}  // namespace
}  // namespace orvix
