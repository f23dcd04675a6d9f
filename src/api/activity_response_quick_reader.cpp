#include <simdjson.h>

#include <cstddef>
#include <string>
#include <utility>

#include "api/activity_response_reading.h"

namespace orvix {
namespace {

using simdjson::dom::element;
using simdjson::dom::element_type;
using simdjson::dom::object;

// A parser keeps its buffers between documents, which spares the allocation and the page faults
// of each load; a thread keeps them only for documents up to this size, so that one unusually
// large response does not stay resident for the life of a worker.
constexpr std::size_t keptCapacity = std::size_t{1} << 20;

// Rules, the strict reader's: a required value is a string; an optional one a string or null
// (absent); any other type fails; a key given twice counts with its last value, a wrong type in
// any of them failing; unknown keys are skipped whatever they hold.
bool readRequired(element value, std::string& field) {
  if (value.type() != element_type::STRING) return false;
  field.assign(value.get_string().value_unsafe());
  return true;
}

bool readOptional(element value, std::optional<std::string>& field) {
  if (value.type() == element_type::NULL_VALUE) {
    field.reset();
    return true;
  }
  if (value.type() != element_type::STRING) return false;
  field.emplace(value.get_string().value_unsafe());
  return true;
}

bool readEvent(object record, MobileActivityItem& event) {
  bool id = false, type = false, createdAt = false;
  for (const auto [key, value] : record) {
    bool read = true;
    if (key == "id") {
      read = id = readRequired(value, event.id);
    } else if (key == "type") {
      read = type = readRequired(value, event.type);
    } else if (key == "asset") {
      read = readOptional(value, event.asset);
    } else if (key == "amount") {
      read = readOptional(value, event.amount);
    } else if (key == "status") {
      read = readOptional(value, event.status);
    } else if (key == "createdAt") {
      read = createdAt = readRequired(value, event.createdAt);
    }
    if (!read) return false;
  }
  return id && type && createdAt;
}

bool readOrder(object record, RampOrderItem& order) {
  bool orderId = false, flow = false, status = false;
  for (const auto [key, value] : record) {
    bool read = true;
    if (key == "orderId") {
      read = orderId = readRequired(value, order.orderId);
    } else if (key == "flow") {
      read = flow = readRequired(value, order.flow);
    } else if (key == "status") {
      read = status = readRequired(value, order.status);
    } else if (key == "amount") {
      read = readOptional(value, order.amount);
    } else if (key == "currency") {
      read = readOptional(value, order.currency);
    }
    if (!read) return false;
  }
  return orderId && flow && status;
}

// A list of records: null leaves it absent, an array of objects that each read as a record
// replaces it, anything else fails.
template <typename Record, typename ReadRecord>
bool readList(element value, std::optional<std::vector<Record>>& list, ReadRecord readRecord) {
  if (value.type() == element_type::NULL_VALUE) {
    list.reset();
    return true;
  }
  if (value.type() != element_type::ARRAY) return false;
  const simdjson::dom::array elements = value.get_array().value_unsafe();
  std::vector<Record>& records = list.emplace();
  records.reserve(elements.size());  // counted by the parser, not claimed by the text
  for (const element item : elements) {
    if (item.type() != element_type::OBJECT) return false;
    if (!readRecord(item.get_object().value_unsafe(), records.emplace_back())) return false;
  }
  return true;
}

std::optional<MobileActivityResponse> readDocument(element document) {
  if (document.type() != element_type::OBJECT) return std::nullopt;
  MobileActivityResponse response;
  bool ok = false;
  // Held by value: value_unsafe() on a temporary result returns a reference into it.
  const object top = document.get_object().value_unsafe();
  for (const auto [key, value] : top) {
    bool read = true;
    if (key == "ok") {
      read = ok = value.type() == element_type::BOOL;
      if (read) response.ok = value.get_bool().value_unsafe();
    } else if (key == "events") {
      read = readList(value, response.events, readEvent);
    } else if (key == "rampOrders") {
      read = readList(value, response.rampOrders, readOrder);
    } else if (key == "error") {
      read = readOptional(value, response.error);
    }
    if (!read) return std::nullopt;
  }
  if (!ok) return std::nullopt;
  return response;
}

}  // namespace

std::optional<MobileActivityResponse> readActivityResponseQuickly(std::string_view json) {
  thread_local simdjson::dom::parser parser;
  std::optional<MobileActivityResponse> response;
  element document;
  // The text is copied into a padded buffer: simdjson reads in blocks past the end of its input.
  if (parser.parse(json.data(), json.size()).get(document) == simdjson::SUCCESS) {
    response = readDocument(document);
  }
  if (parser.capacity() > keptCapacity) parser = simdjson::dom::parser();
  return response;
}

}  // namespace orvix
