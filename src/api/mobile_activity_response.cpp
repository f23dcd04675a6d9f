#include "api/mobile_activity_response.h"

#include <nlohmann/json.hpp>

#include <array>
#include <span>
#include <utility>

#include "api/activity_response_reading.h"

namespace orvix {
namespace {

using nlohmann::json;

// The strict reader. The response is read as a stream of parser events straight into the records,
// without building a JSON document first; it is the definition that the quick reader
// (activity_response_quick_reader.cpp) keeps to, and the source of every decoding error.
//
// Rules, as for a decoder of typed records:
// 1. The top level must be an object. Unknown keys are skipped at every level, whatever they hold.
// 2. A required key that is missing or null, or any key whose value has the wrong JSON type, is a
//    failure of the whole response. An optional key that is missing or null is absent.
// 3. After the first failure the text is still read to its end, so that text that is not JSON at
//    all is reported as such rather than as the type error that happened to come first.
// 4. A key given twice counts with its last value (a wrong type fails either way).

struct FieldShape {
  const char* name;
  bool required;
};

// The string fields of each record, in declaration order; the builders below take them in the
// same order.
constexpr std::array<FieldShape, 6> eventFields = {{{"id", true},
                                                    {"type", true},
                                                    {"asset", false},
                                                    {"amount", false},
                                                    {"status", false},
                                                    {"createdAt", true}}};
constexpr std::array<FieldShape, 5> orderFields = {
    {{"orderId", true}, {"flow", true}, {"status", true}, {"amount", false}, {"currency", false}}};

using FieldValues = std::array<std::optional<std::string>, 6>;

MobileActivityItem makeEvent(FieldValues& v) {
  return {std::move(*v[0]), std::move(*v[1]), std::move(v[2]),
          std::move(v[3]),  std::move(v[4]),  std::move(*v[5])};
}

RampOrderItem makeOrder(FieldValues& v) {
  return {std::move(*v[0]), std::move(*v[1]), std::move(*v[2]), std::move(v[3]), std::move(v[4])};
}

enum class ValueKind { null, boolean, number, string, binary, object, array };

const char* describe(ValueKind kind) {
  switch (kind) {
    case ValueKind::null:
      return "null";
    case ValueKind::boolean:
      return "a boolean";
    case ValueKind::number:
      return "a number";
    case ValueKind::string:
      return "a string";
    case ValueKind::binary:
      return "binary data";
    case ValueKind::object:
      return "an object";
    case ValueKind::array:
      return "an array";
  }
  return "a value";
}

// The nlohmann/json SAX interface, fed by json::sax_parse.
class ActivityReader {
 public:
  bool null() { return value(ValueKind::null); }
  bool boolean(bool flag) { return value(ValueKind::boolean, nullptr, flag); }
  bool number_integer(json::number_integer_t) { return value(ValueKind::number); }
  bool number_unsigned(json::number_unsigned_t) { return value(ValueKind::number); }
  bool number_float(json::number_float_t, const std::string&) { return value(ValueKind::number); }
  bool string(std::string& text) { return value(ValueKind::string, &text); }
  bool binary(json::binary_t&) { return value(ValueKind::binary); }  // never produced by text
  bool start_object(std::size_t) { return value(ValueKind::object); }
  bool start_array(std::size_t) { return value(ValueKind::array); }
  bool key(std::string& name);
  bool end_object();
  bool end_array();
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) {
    parseError_ = error.what();
    return false;
  }

  Result<MobileActivityResponse> result() &&;

 private:
  // The container that the next event belongs to.
  enum class Level { document, top, list, record, done };
  enum class TopKey { ok, events, rampOrders, error, unknown };
  enum class List { events, rampOrders };

  bool value(ValueKind kind, std::string* text = nullptr, bool flag = false);
  void topValue(ValueKind kind, std::string* text, bool flag);
  void listElement(ValueKind kind);
  void recordValue(ValueKind kind, std::string* text);
  void finishRecord();

  std::span<const FieldShape> fieldShapes() const {
    if (list_ == List::events) return eventFields;
    return orderFields;
  }
  void fail(DecodingErrorCode code, std::string description);
  void failType(const char* expected, ValueKind found);
  std::string path() const;

  MobileActivityResponse response_;
  bool okSeen_ = false;
  Level level_ = Level::document;
  TopKey topKey_ = TopKey::unknown;
  const char* topKeyName_ = "";
  List list_ = List::events;
  size_t index_ = 0;  // of the element being read in the current list
  int field_ = -1;    // of the record field being read; -1 for an unknown key
  FieldValues fields_;
  int skipping_ = 0;  // depth inside a value that is being skipped
  std::optional<ApiError> failure_;
  std::optional<std::string> parseError_;
};

std::string ActivityReader::path() const {
  if (level_ == Level::document) return "(top level)";
  std::string text = topKeyName_;
  if (level_ == Level::top) return text;
  text += '[';
  text += std::to_string(index_);
  text += ']';
  if (level_ == Level::list || field_ < 0) return text;
  text += '.';
  text += fieldShapes()[static_cast<size_t>(field_)].name;
  return text;
}

void ActivityReader::fail(DecodingErrorCode code, std::string description) {
  if (!failure_) {
    failure_ = ApiError{errorDomain::jsonDecoding, static_cast<int>(code), std::move(description)};
  }
}

void ActivityReader::failType(const char* expected, ValueKind found) {
  if (found == ValueKind::null) {
    fail(DecodingErrorCode::valueNotFound,
         std::string("Expected ") + expected + " at \"" + path() + "\" but found null.");
  } else {
    fail(DecodingErrorCode::typeMismatch, std::string("Expected ") + expected + " at \"" + path() +
                                              "\" but found " + describe(found) + ".");
  }
}

bool ActivityReader::value(ValueKind kind, std::string* text, bool flag) {
  if (failure_) return true;  // only the syntax matters from here on
  if (skipping_ > 0) {
    if (kind == ValueKind::object || kind == ValueKind::array) ++skipping_;
    return true;
  }
  switch (level_) {
    case Level::document:
      if (kind != ValueKind::object) {
        failType("an object", kind);
      } else {
        level_ = Level::top;
      }
      break;
    case Level::top:
      topValue(kind, text, flag);
      break;
    case Level::list:
      listElement(kind);
      break;
    case Level::record:
      recordValue(kind, text);
      break;
    case Level::done:
      break;
  }
  return true;
}

void ActivityReader::topValue(ValueKind kind, std::string* text, bool flag) {
  switch (topKey_) {
    case TopKey::ok:
      if (kind != ValueKind::boolean) return failType("a boolean", kind);
      response_.ok = flag;
      okSeen_ = true;
      return;
    case TopKey::events:
    case TopKey::rampOrders: {
      const bool events = topKey_ == TopKey::events;
      if (kind == ValueKind::null) {
        if (events) response_.events.reset();
        if (!events) response_.rampOrders.reset();
        return;
      }
      if (kind != ValueKind::array) return failType("an array", kind);
      if (events) response_.events.emplace();
      if (!events) response_.rampOrders.emplace();
      list_ = events ? List::events : List::rampOrders;
      index_ = 0;
      level_ = Level::list;
      return;
    }
    case TopKey::error:
      if (kind == ValueKind::null) {
        response_.error.reset();
      } else if (kind != ValueKind::string) {
        failType("a string", kind);
      } else {
        response_.error = std::move(*text);
      }
      return;
    case TopKey::unknown:
      if (kind == ValueKind::object || kind == ValueKind::array) skipping_ = 1;
      return;
  }
}

void ActivityReader::listElement(ValueKind kind) {
  if (kind != ValueKind::object) return failType("an object", kind);
  for (auto& field : fields_) field.reset();
  field_ = -1;
  level_ = Level::record;
}

void ActivityReader::recordValue(ValueKind kind, std::string* text) {
  if (field_ < 0) {  // a key this record does not have
    if (kind == ValueKind::object || kind == ValueKind::array) skipping_ = 1;
    return;
  }
  auto& slot = fields_[static_cast<size_t>(field_)];
  if (kind == ValueKind::string) {
    slot = std::move(*text);
  } else if (kind == ValueKind::null && !fieldShapes()[static_cast<size_t>(field_)].required) {
    slot.reset();
  } else {
    failType("a string", kind);
  }
}

void ActivityReader::finishRecord() {
  const auto shapes = fieldShapes();
  for (size_t i = 0; i < shapes.size(); ++i) {
    if (shapes[i].required && !fields_[i]) {
      field_ = static_cast<int>(i);
      return fail(DecodingErrorCode::keyNotFound,
                  "The required key \"" + path() + "\" is missing.");
    }
  }
  if (index_ == mostRecordsPerList) {
    field_ = -1;
    return fail(DecodingErrorCode::dataCorrupted,
                std::string("The list \"") + topKeyName_ + "\" holds more than " +
                    std::to_string(mostRecordsPerList) + " records, the most a response may hold.");
  }
  if (list_ == List::events) {
    response_.events->push_back(makeEvent(fields_));
  } else {
    response_.rampOrders->push_back(makeOrder(fields_));
  }
  ++index_;
  level_ = Level::list;
}

bool ActivityReader::key(std::string& name) {
  if (failure_ || skipping_ > 0) return true;
  if (level_ == Level::top) {
    static constexpr std::pair<const char*, TopKey> topKeys[] = {{"ok", TopKey::ok},
                                                                 {"events", TopKey::events},
                                                                 {"rampOrders", TopKey::rampOrders},
                                                                 {"error", TopKey::error}};
    topKey_ = TopKey::unknown;
    topKeyName_ = "";
    for (const auto& [text, which] : topKeys) {
      if (name == text) {
        topKey_ = which;
        topKeyName_ = text;
      }
    }
  } else if (level_ == Level::record) {
    field_ = -1;
    const auto shapes = fieldShapes();
    for (size_t i = 0; i < shapes.size(); ++i) {
      if (name == shapes[i].name) field_ = static_cast<int>(i);
    }
  }
  return true;
}

bool ActivityReader::end_object() {
  if (failure_) return true;
  if (skipping_ > 0) {
    --skipping_;
  } else if (level_ == Level::record) {
    finishRecord();
  } else if (level_ == Level::top) {
    if (!okSeen_) {
      topKeyName_ = "ok";
      fail(DecodingErrorCode::keyNotFound, "The required key \"" + path() + "\" is missing.");
    }
    level_ = Level::done;
  }
  return true;
}

bool ActivityReader::end_array() {
  if (failure_) return true;
  if (skipping_ > 0) {
    --skipping_;
  } else if (level_ == Level::list) {
    level_ = Level::top;
  }
  return true;
}

Result<MobileActivityResponse> ActivityReader::result() && {
  if (parseError_) {
    return ApiError{errorDomain::jsonDecoding, static_cast<int>(DecodingErrorCode::dataCorrupted),
                    "The data is not valid JSON: " + *parseError_};
  }
  if (failure_) return std::move(*failure_);
  return std::move(response_);
}

}  // namespace

Result<MobileActivityResponse> readActivityResponseStrictly(std::string_view text) {
  // nlohmann/json's reader takes a NUL byte for the end of the input (so that it can read C
  // strings) and would accept whatever follows one unread. JSON text never holds a raw NUL, so one
  // anywhere in the buffer makes the whole response corrupt.
  if (const size_t nul = text.find('\0'); nul != std::string_view::npos) {
    return ApiError{errorDomain::jsonDecoding, static_cast<int>(DecodingErrorCode::dataCorrupted),
                    "The data is not valid JSON: byte " + std::to_string(nul) + " of " +
                        std::to_string(text.size()) + " is a NUL."};
  }
  ActivityReader reader;
  json::sax_parse(text.begin(), text.end(), &reader);
  return std::move(reader).result();
}

Result<MobileActivityResponse> decodeMobileActivityResponse(std::string_view text) {
  // Nearly every response is valid and takes the quick road; a response that is not is read
  // again, strictly, for its error.
  if (auto response = readActivityResponseQuickly(text)) return std::move(*response);
  return readActivityResponseStrictly(text);
}

}  // namespace orvix
