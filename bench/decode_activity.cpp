// Decoding of activity responses as the Activity screen receives them: half events with every
// field, half ramp orders, in one JSON document of 100, 10 000 and 100 000 items.
//
// Each round decodes into fresh records and frees them, as a load of the screen does. The
// figure to read is bytes_per_second (of JSON text).
#include <benchmark/benchmark.h>

#include <string>

#include "api/mobile_activity_response.h"

namespace {

std::string activityDocument(size_t items) {
  std::string text = R"({"ok":true,"events":[)";
  const size_t events = items / 2;
  for (size_t i = 0; i < events; ++i) {
    if (i > 0) text += ',';
    text += R"({"id":"evt_)" + std::to_string(i) +
            R"(","type":"supply_started","asset":"USDC","amount":"1250.75","status":"markets",)"
            R"("createdAt":"2024-05-01T10:)" +
            std::to_string(10 + i % 50) + R"(:00.000Z"})";
  }
  text += R"(],"rampOrders":[)";
  for (size_t i = 0; i < items - events; ++i) {
    if (i > 0) text += ',';
    text += R"({"orderId":"ord_)" + std::to_string(i) +
            R"(","flow":"payin","status":"pending","amount":"250","currency":"USD"})";
  }
  text += "]}";
  return text;
}

void DecodeActivity(benchmark::State& state) {
  const std::string document = activityDocument(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    auto response = orvix::decodeMobileActivityResponse(document);
    if (!response) state.SkipWithError(response.error().description.c_str());
    benchmark::DoNotOptimize(response);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(document.size()));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
  state.counters["document_bytes"] = static_cast<double>(document.size());
}

BENCHMARK(DecodeActivity)->Arg(100)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
