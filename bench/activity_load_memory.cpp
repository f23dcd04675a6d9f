// Peak resident memory of one activity load, the whole of it: the transfer, content decoding,
// JSON reading and the records. Each load runs in a child process of its own (forked before the
// client's network thread ever starts) against a real HTTP server on loopback in this process;
// the child reports its resident set when it started and its peak (getrusage's ru_maxrss) when
// the load is done.
//
// The figures to read are peak_MiB (the child's peak resident set) and growth_MiB (the peak less
// what the child held when it started). Bodies:
//   minimal_gzip     events with the fewest bytes a valid event takes, filling the 32 MB bound,
//                    sent gzip-coded (about 2 MB on the wire)
//   minimal_plain    the same text sent as it is
//   minimal_records  as many minimal events as a list may hold (100 000), plain
//   realistic_gzip   events and orders with every field, filling the bound, gzip-coded
//   realistic_records  as many of each as a list may hold, gzip-coded
//   tiny_values      an unknown key holding an array of zeros, filling the bound: the most
//                    values a text can hold, each costing a JSON reader the most
//   long_text_stored one `error` text filling the bound, gzip-coded without compression, so
//                    that the coded body is as large as the decoded one
//   lying_trailer    a gzip body of a hundred bytes whose trailer states 30 MB
//   small            a history of ten events: the cost of a load as such
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "api/orvix_mobile_api.h"
#include "support/loopback_server.h"

namespace {

constexpr std::size_t activityBound = std::size_t{32} << 20;
// The most records a list of a response may hold (mostRecordsPerList).
constexpr std::size_t mostRecords = 100'000;

// Events with every key a valid event needs and nothing more, up to `bound` bytes of JSON and at
// most `most` of them.
std::string minimalEvents(std::size_t bound, std::size_t most = SIZE_MAX) {
  std::string text = R"({"ok":true,"events":[)";
  const std::string end = "]}";
  for (std::size_t i = 0; i < most; ++i) {
    std::string event = R"({"id":")" + std::to_string(i) + R"(","type":"t","createdAt":"c"})";
    if (i > 0) event.insert(0, 1, ',');
    if (text.size() + event.size() + end.size() > bound) break;
    text += event;
  }
  return text + end;
}

// Events and orders as the service sends them, half of each, up to `bound` bytes of JSON and at
// most `most` of each.
std::string realisticHistory(std::size_t bound, std::size_t most = SIZE_MAX) {
  std::string events = R"({"ok":true,"events":[)";
  std::string orders = R"(],"rampOrders":[)";
  const std::string end = "]}";
  for (std::size_t i = 0; i < most; ++i) {
    std::string event = R"({"id":"evt_7f3a2c)" + std::to_string(i) +
                        R"(","type":"supply_started","asset":"USDC","amount":"1250.75",)"
                        R"("status":"markets","createdAt":"2024-05-01T10:)" +
                        std::to_string(10 + i % 50) + R"(:00.000Z"})";
    std::string order = R"({"orderId":"ord_91b4e0)" + std::to_string(i) +
                        R"(","flow":"payin","status":"pending","amount":"250","currency":"USD"})";
    if (i > 0) {
      event.insert(0, 1, ',');
      order.insert(0, 1, ',');
    }
    if (events.size() + orders.size() + event.size() + order.size() + end.size() > bound) break;
    events += event;
    orders += order;
  }
  return events + orders + end;
}

std::string tinyValues(std::size_t bound) {
  std::string text = R"({"ok":true,"x":[0)";
  const std::string end = "]}";
  text.reserve(bound);
  while (text.size() + 2 + end.size() <= bound) text += ",0";
  return text + end;
}

// Text that does not compress: letters from a fixed pseudo-random sequence.
std::string longText(std::size_t bound) {
  std::string text = R"({"ok":true,"error":")";
  const std::string end = R"("})";
  std::uint32_t state = 2463534242u;
  while (text.size() + end.size() < bound) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    text += static_cast<char>('a' + state % 26);
  }
  return text + end;
}

// `plain` as one gzip member, compressed at `level` (0: stored, as it is).
std::string gzipped(const std::string& plain, int level = Z_DEFAULT_COMPRESSION) {
  z_stream stream{};
  if (deflateInit2(&stream, level, Z_DEFLATED, MAX_WBITS + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("gzip failed");
  }
  std::string out(deflateBound(&stream, plain.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.data()));
  stream.avail_in = static_cast<uInt>(plain.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int status = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  if (status != Z_STREAM_END) throw std::runtime_error("gzip failed");
  return out;
}

// A short gzip member whose trailer states `stated` bytes.
std::string lyingTrailer(std::uint32_t stated) {
  std::string squeezed = gzipped(R"({"ok":true,"events":[]})", 9);
  for (int i = 0; i < 4; ++i) {
    squeezed[squeezed.size() - 4 + static_cast<std::size_t>(i)] =
        static_cast<char>((stated >> (8 * i)) & 0xff);
  }
  return squeezed;
}

// A body kept in a file and read from it as it is sent, so that this process, whose resident
// pages every forked child starts with, never holds a 32 MB text.
struct ServedBody {
  std::filesystem::path file;
  std::size_t size = 0;
  bool gzip = false;
};

ServedBody keep(const std::string& body, bool gzip, const std::string& name) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() /
      ("orvix-bench-activity-" + std::to_string(::getpid()) + "-" + name);
  std::ofstream(file, std::ios::binary) << body;
  return {file, body.size(), gzip};
}

struct Measurement {
  long startKiB = 0;
  long peakKiB = 0;
  bool loaded = false;
};

long residentKiB() {
  long pages = 0, resident = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// One load in a fresh child; nothing of the client has run in this process.
Measurement loadInChild(const std::string& baseURL) {
  int channel[2];
  if (::pipe(channel) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
    Measurement m;
    m.startKiB = residentKiB();
    {
      orvix::OrvixMobileAPI api(orvix::ApiConfiguration{baseURL});
      const auto result = api.activity("0xA11CE");
      m.loaded = result.has_value();
      benchmark::DoNotOptimize(result);
    }
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    m.peakKiB = usage.ru_maxrss;
    const ssize_t written = ::write(channel[1], &m, sizeof m);
    ::_exit(written == static_cast<ssize_t>(sizeof m) ? 0 : 1);
  }
  ::close(channel[1]);
  Measurement m;
  const bool read = ::read(channel[0], &m, sizeof m) == static_cast<ssize_t>(sizeof m);
  ::close(channel[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!read) m = {};
  return m;
}

void measure(benchmark::State& state, const ServedBody& body) {
  testsupport::LoopbackServer server;
  server.on("GET", "/api/mobile/activity",
            [&body](const httplib::Request&, httplib::Response& response) {
              if (body.gzip) response.set_header("Content-Encoding", "gzip");
              auto file = std::make_shared<std::ifstream>(body.file, std::ios::binary);
              response.set_content_provider(
                  body.size, "application/octet-stream",
                  [file](size_t offset, size_t length, httplib::DataSink& sink) {
                    std::string piece(std::min<size_t>(length, 1 << 20), '\0');
                    file->seekg(static_cast<std::streamoff>(offset));
                    file->read(piece.data(), static_cast<std::streamsize>(piece.size()));
                    return sink.write(piece.data(), static_cast<size_t>(file->gcount()));
                  });
            });
  double peak = 0, growth = 0;
  bool loaded = false;
  for (auto _ : state) {
    const Measurement m = loadInChild(server.baseURL());
    if (m.peakKiB == 0) {
      state.SkipWithError("the child reported nothing");
      break;
    }
    loaded = m.loaded;
    peak = std::max(peak, m.peakKiB / 1024.0);
    growth = std::max(growth, (m.peakKiB - m.startKiB) / 1024.0);
  }
  state.counters["peak_MiB"] = peak;
  state.counters["growth_MiB"] = growth;
  // Whether the load gave records (1) or failed (0): a body over a bound fails, and its figure is
  // what failing it cost.
  state.counters["loaded"] = loaded ? 1 : 0;
  state.counters["body_MiB"] = static_cast<double>(body.size) / (1 << 20);
}

struct Bodies {
  ServedBody minimalGzip, minimalPlain, minimalRecords, realisticGzip, realisticRecords, tiny,
      longStored, lying, small;
  Bodies() {
    {
      const std::string minimal = minimalEvents(activityBound);
      minimalGzip = keep(gzipped(minimal), true, "minimal.gz");
      minimalPlain = keep(minimal, false, "minimal.json");
    }
    minimalRecords = keep(minimalEvents(activityBound, mostRecords), false, "minimal-records.json");
    realisticGzip = keep(gzipped(realisticHistory(activityBound)), true, "realistic.gz");
    realisticRecords =
        keep(gzipped(realisticHistory(activityBound, mostRecords)), true, "realistic-records.gz");
    tiny = keep(tinyValues(activityBound), false, "tiny.json");
    longStored = keep(gzipped(longText(activityBound), 0), true, "long.gz");
    lying = keep(lyingTrailer(30u << 20), true, "lying.gz");
    small = keep(realisticHistory(2000), false, "small.json");
  }
  ~Bodies() {
    for (const ServedBody* body : {&minimalGzip, &minimalPlain, &minimalRecords, &realisticGzip,
                                   &realisticRecords, &tiny, &longStored, &lying, &small}) {
      std::error_code ignored;
      std::filesystem::remove(body->file, ignored);
    }
  }
};

const Bodies& bodies() {
  static const Bodies made;
  return made;
}

void ActivityLoadPeakMemory(benchmark::State& state, const ServedBody Bodies::*body) {
  measure(state, bodies().*body);
}

BENCHMARK_CAPTURE(ActivityLoadPeakMemory, small, &Bodies::small)->Iterations(3);
BENCHMARK_CAPTURE(ActivityLoadPeakMemory, minimal_gzip, &Bodies::minimalGzip)->Iterations(3);
BENCHMARK_CAPTURE(ActivityLoadPeakMemory, minimal_plain, &Bodies::minimalPlain)->Iterations(3);
BENCHMARK_CAPTURE(ActivityLoadPeakMemory, minimal_records, &Bodies::minimalRecords)->Iterations(3);
BENCHMARK_CAPTURE(ActivityLoadPeakMemory, realistic_records, &Bodies::realisticRecords)
    ->Iterations(3);
BENCHMARK_CAPTURE(ActivityLoadPeakMemory, realistic_gzip, &Bodies::realisticGzip)->Iterations(3);
BENCHMARK_CAPTURE(ActivityLoadPeakMemory, tiny_values, &Bodies::tiny)->Iterations(3);
BENCHMARK_CAPTURE(ActivityLoadPeakMemory, long_text_stored, &Bodies::longStored)->Iterations(3);
BENCHMARK_CAPTURE(ActivityLoadPeakMemory, lying_trailer, &Bodies::lying)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
