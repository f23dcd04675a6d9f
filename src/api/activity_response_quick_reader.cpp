#include <malloc.h>
#include <simdjson.h>
#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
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
constexpr std::size_t hugePage = std::size_t{2} << 20;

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
  if (elements.size() > mostRecordsPerList) return false;  // the strict reader says why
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

// Asks for the whole huge pages inside a buffer of malloc's. A large block is a mapping of its own,
// and faulting it in 4 KB at a time costs more than parsing into it.
void adviseHugePages(const void* block) {
  if (block == nullptr) return;
  const auto start = reinterpret_cast<std::uintptr_t>(block);
  const std::uintptr_t end = start + malloc_usable_size(const_cast<void*>(block));
  const std::uintptr_t first = (start + hugePage - 1) & ~(hugePage - 1);
  const std::uintptr_t last = end & ~(hugePage - 1);
  if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

std::optional<MobileActivityResponse> parse(simdjson::dom::parser& parser, std::string_view json) {
  element document;
  // The text is copied into a padded buffer: simdjson reads in blocks past the end of its input.
  if (parser.parse(json.data(), json.size()).get(document) != simdjson::SUCCESS)
    return std::nullopt;
  return readDocument(document);
}

}  // namespace

std::optional<MobileActivityResponse> readActivityResponseQuickly(std::string_view json) {
  if (json.size() > largestQuickText) return std::nullopt;
  if (json.size() <= keptCapacity) {
    thread_local simdjson::dom::parser parser;
    return parse(parser, json);
  }
  // A larger document gets a parser of its own, whose buffers (about 14 bytes for each byte of
  // text, most of them never touched) go back as soon as it is read.
  simdjson::dom::parser parser;
  if (parser.allocate(json.size()) != simdjson::SUCCESS ||
      parser.doc.allocate(json.size()) != simdjson::SUCCESS) {
    return std::nullopt;
  }
  adviseHugePages(parser.doc.tape.get());
  adviseHugePages(parser.doc.string_buf.get());
  adviseHugePages(parser.implementation->structural_indexes.get());
  return parse(parser, json);
}

}  // namespace orvix
