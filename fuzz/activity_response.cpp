// Activity responses: any bytes either decode or fail with a typed decoding error, never crash;
// a decoded response written back as JSON decodes to the same records; and the quick reader never
// gives a response that the strict reader does not give too.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string_view>

#include "api/activity_response_reading.h"
#include "api/mobile_activity_response.h"
#include "fuzz_check.h"

namespace {

using nlohmann::json;
using orvix::MobileActivityResponse;

// Absent optionals are written alternately as null and left out: both must read as absent.
void put(json& object, const char* key, const std::optional<std::string>& value, bool asNull) {
  if (value) {
    object[key] = *value;
  } else if (asNull) {
    object[key] = nullptr;
  }
}

json encoded(const MobileActivityResponse& response) {
  json object = {{"ok", response.ok}};
  bool asNull = false;
  if (response.events) {
    json events = json::array();
    for (const auto& event : *response.events) {
      json item = {{"id", event.id}, {"type", event.type}, {"createdAt", event.createdAt}};
      put(item, "asset", event.asset, asNull = !asNull);
      put(item, "amount", event.amount, asNull = !asNull);
      put(item, "status", event.status, asNull = !asNull);
      events.push_back(std::move(item));
    }
    object["events"] = std::move(events);
  }
  if (response.rampOrders) {
    json orders = json::array();
    for (const auto& order : *response.rampOrders) {
      json item = {{"orderId", order.orderId}, {"flow", order.flow}, {"status", order.status}};
      put(item, "amount", order.amount, asNull = !asNull);
      put(item, "currency", order.currency, asNull = !asNull);
      orders.push_back(std::move(item));
    }
    object["rampOrders"] = std::move(orders);
  }
  put(object, "error", response.error, true);
  return object;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto first = orvix::decodeMobileActivityResponse(text);
  const auto quick = orvix::readActivityResponseQuickly(text);
  const auto strict = orvix::readActivityResponseStrictly(text);
  FUZZ_REQUIRE(!quick || (strict && *strict == *quick));
  FUZZ_REQUIRE(strict ? (first && *first == *strict) : (!first && first.error() == strict.error()));
  if (!first) {
    const orvix::ApiError& error = first.error();
    FUZZ_REQUIRE(error.domain == orvix::errorDomain::jsonDecoding && error.code >= 1 &&
                 error.code <= 4 && !error.description.empty());
    return 0;
  }
  // Every string the decoder kept came out of a JSON text, so it is UTF-8 and writes back.
  const std::string again = encoded(*first).dump();
  const auto second = orvix::decodeMobileActivityResponse(again);
  FUZZ_REQUIRE(second && *second == *first);
  return 0;
}
