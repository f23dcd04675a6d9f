#include "api/mobile_track_request.h"

#include <nlohmann/json.hpp>

namespace orvix {

Result<std::string> encodeJSON(const MobileTrackRequest& request) {
  // ordered_json keeps the keys in field order, which makes the body easy to read in a log of
  // the server; the server itself reads keys by name.
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  const auto putOptional = [&object](const char* key, const std::optional<std::string>& value) {
    if (value) object[key] = *value;
  };
  object["walletAddress"] = request.walletAddress;
  object["type"] = request.type;
  putOptional("txHash", request.txHash);
  putOptional("orderId", request.orderId);
  putOptional("asset", request.asset);
  putOptional("amount", request.amount);
  putOptional("status", request.status);
  object["source"] = MobileTrackRequest::source;
  object["environment"] = request.environment;
  try {
    return object.dump();
  } catch (const nlohmann::json::type_error& error) {  // a string that is not UTF-8
    return ApiError{errorDomain::jsonEncoding, 1,
                    std::string("The event could not be written as JSON: ") + error.what()};
  }
}

}  // namespace orvix
