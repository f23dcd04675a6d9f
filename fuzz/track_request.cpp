// Event bodies: whatever the fields hold, the encoder either fails with a "JSONEncoding" error
// (some field is not UTF-8) or writes one JSON object that reads back as exactly those fields.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "api/mobile_track_request.h"
#include "fuzz_check.h"
#include "platform/utf8_text.h"

namespace {

std::optional<std::string> maybe(FuzzedDataProvider& input) {
  if (!input.ConsumeBool()) return std::nullopt;
  return input.ConsumeRandomLengthString();
}

// The field as the object holds it: nothing when the key is missing, a finding when it is not text.
std::optional<std::string> field(const nlohmann::json& object, const char* key) {
  const auto member = object.find(key);
  if (member == object.end()) return std::nullopt;
  FUZZ_REQUIRE(member->is_string());
  return member->get<std::string>();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  orvix::MobileTrackRequest request;
  request.walletAddress = input.ConsumeRandomLengthString();
  request.type = input.ConsumeRandomLengthString();
  request.txHash = maybe(input);
  request.orderId = maybe(input);
  request.asset = maybe(input);
  request.amount = maybe(input);
  request.status = maybe(input);
  request.environment = input.ConsumeRemainingBytesAsString();

  bool allText = true;
  for (const auto* text : {&request.walletAddress, &request.type, &request.environment}) {
    allText = allText && platform::isValidUtf8(*text);
  }
  for (const auto* text :
       {&request.txHash, &request.orderId, &request.asset, &request.amount, &request.status}) {
    allText = allText && (!*text || platform::isValidUtf8(**text));
  }

  const auto body = orvix::encodeJSON(request);
  if (!body) {
    FUZZ_REQUIRE(!allText && body.error().domain == orvix::errorDomain::jsonEncoding);
    return 0;
  }
  FUZZ_REQUIRE(allText && platform::isValidUtf8(*body));

  const auto object = nlohmann::json::parse(*body, nullptr, /*allow_exceptions=*/false);
  FUZZ_REQUIRE(object.is_object());
  const size_t optionals = request.txHash.has_value() + request.orderId.has_value() +
                           request.asset.has_value() + request.amount.has_value() +
                           request.status.has_value();
  FUZZ_REQUIRE(object.size() == 4 + optionals);  // nothing extra, nothing null
  const orvix::MobileTrackRequest decoded{field(object, "walletAddress").value_or("\x01missing"),
                                          field(object, "type").value_or("\x01missing"),
                                          field(object, "txHash"),
                                          field(object, "orderId"),
                                          field(object, "asset"),
                                          field(object, "amount"),
                                          field(object, "status"),
                                          field(object, "environment").value_or("\x01missing")};
  FUZZ_REQUIRE(decoded == request && field(object, "source") == "ios");
  return 0;
}
