#include "api/network_thread.h"

#include <dlfcn.h>
#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <list>
#include <mutex>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "api/content_decoding.h"
#include "api/curl_library.h"
#include "api/http_exchange.h"
#include "api/transport_errors.h"
#include "api/url_reference.h"

namespace orvix {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int maximumRedirects = 16;
// How long the loop sleeps with nothing to do; new work and cancellation wake it at once.
constexpr std::chrono::milliseconds idleSleep = std::chrono::minutes(10);

// Exit and libcurl's global set-up must never overlap. Opening libcurl runs its libraries'
// constructors, and curl_global_init sets up TLS; an exit meanwhile runs the same libraries'
// clean-up (OpenSSL's) and frees what the set-up is still filling in, and the process dies on its
// way out. The network thread is never joined, so an exit handler, registered before the thread
// starts, waits for a set-up under way to end, and stops one that has not begun yet.
struct CurlStartup {
  std::mutex mutex;
  bool exiting = false;  // under `mutex`
};

CurlStartup& curlStartup() {
  static CurlStartup* const startup = new CurlStartup;  // never destroyed: exit handlers use it
  return *startup;
}

void holdExitForCurlStartup() {
  static const bool registered = [] {
    curlStartup();  // made before the handler can run
    return std::atexit([] {
             CurlStartup& startup = curlStartup();
             std::lock_guard lock(startup.mutex);
             startup.exiting = true;
           }) == 0;
  }();
  (void)registered;
}

// OpenSSL, set up by curl_global_init, registers its clean-up to run at exit, and it registers it
// at the start of its set-up: a clean-up registered after the handler above runs before it, and
// would free OpenSSL's locks under a set-up still running on the network thread (and under any
// transfer still in flight, since the thread is never joined). The process's memory goes back to
// the system at exit anyway, so OpenSSL is set up first with its exit clean-up turned off. Where
// libcurl is built on another TLS library, libcrypto is not loaded and nothing is done.
void setUpTlsWithoutExitCleanUp() {
  void* crypto = dlopen("libcrypto.so.3", RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
  if (crypto == nullptr) return;
  using InitCrypto = int (*)(std::uint64_t options, const void* settings);
  constexpr std::uint64_t noExitCleanUp = 0x00080000;  // OPENSSL_INIT_NO_ATEXIT
  if (const auto init = reinterpret_cast<InitCrypto>(dlsym(crypto, "OPENSSL_init_crypto"))) {
    init(noExitCleanUp, nullptr);
  }
  dlclose(crypto);  // libcurl keeps it loaded
}

// libcurl is opened, and curl_global_init run, by the first network thread made: the global
// initialisation must not run on two threads at once, and the function-local static runs it
// exactly once, on whichever thread gets here first. Once the process has begun to exit it is
// never started (see CurlStartup).
CURLcode curlReady() {
  static const CURLcode initialized = [] {
    CurlStartup& startup = curlStartup();
    std::lock_guard lock(startup.mutex);
    if (startup.exiting) return CURLE_FAILED_INIT;
    const CurlLibrary* curl = curlLibrary();
    if (curl == nullptr) return CURLE_FAILED_INIT;
    setUpTlsWithoutExitCleanUp();
    return curl->global_init(CURL_GLOBAL_DEFAULT);
  }();
  return initialized;
}

void complete(NetworkThread::Completion& completion, Result<HttpResponse> outcome) {
  // A completion that throws must not take the network thread, and every other transfer, down.
  try {
    completion(std::move(outcome));
  } catch (...) {
  }
}

}  // namespace

// One transfer on its way to the loop: built already, or to be built there.
struct NetworkThread::Submission {
  std::variant<HttpTransfer, Preparation> request;
  std::optional<platform::CancellationToken> cancellation;
  Completion completion;
};

// What other threads share with the loop: new work, the order to stop, and the way to wake it.
struct NetworkThread::Mailbox {
  std::mutex mutex;
  std::vector<Submission> arrivals;
  bool stopping = false;
  // Null while the thread is still starting (arrivals wait for it), if libcurl could not be set
  // up (`failure` says why), and once the multi handle is gone.
  CURLM* multi = nullptr;
  std::optional<CURLcode> failure;

  // curl_multi_wakeup is the one call libcurl allows on a multi handle from another thread.
  void wake() {
    std::lock_guard lock(mutex);
    if (multi != nullptr) curlLibrary()->multi_wakeup(multi);
  }
};

// Everything that lives on the network thread. Transfers are "flights": one per start(), made of
// one exchange after another while redirects lead on.
class NetworkThread::Loop {
 public:
  explicit Loop(Mailbox& mailbox) : mailbox_(mailbox) {}

  void run();

 private:
  bool start();
  struct Flight {
    HttpTransfer request;                                     // as the current exchange sends it
    std::optional<platform::CancellationToken> cancellation;  // none: never cancelled
    NetworkThread::Completion completion;
    Clock::time_point started;
    int redirects = 0;
    std::unique_ptr<HttpExchange> exchange;  // in the multi handle while set
  };
  using Flights = std::list<Flight>;  // stable addresses: libcurl holds a pointer to each

  void admit(Submission submission);
  bool beginExchange(Flights::iterator flight);
  bool collectFinished();
  bool follow(Flights::iterator flight, Redirect redirect);
  void expire(Clock::time_point now);
  std::chrono::milliseconds sleepFrom(Clock::time_point now) const;
  void finish(Flights::iterator flight, Result<HttpResponse> outcome);
  void finishAll(const ApiError& error);

  Mailbox& mailbox_;
  CURLM* multi_ = nullptr;
  Flights flights_;
};

// Opens libcurl and makes the multi handle, here rather than on the thread that made the
// NetworkThread: opening libcurl maps and relocates a score of libraries and sets up TLS, and the
// first request may well come from the interface thread. Work that arrived meanwhile waits in the
// mailbox; if libcurl cannot be set up it fails, as does all work after it.
bool NetworkThread::Loop::start() {
  const CURLcode ready = curlReady();
  CURLM* multi = ready == CURLE_OK ? curlLibrary()->multi_init() : nullptr;
  // Every exchange on a connection of its own (see HttpExchange), HTTP/2 ones included.
  if (multi != nullptr) curlLibrary()->multi_setopt(multi, CURLMOPT_PIPELINING, CURLPIPE_NOTHING);
  std::vector<Submission> waiting;
  const CURLcode failure = ready != CURLE_OK ? ready : CURLE_FAILED_INIT;
  {
    std::lock_guard lock(mailbox_.mutex);
    if (multi != nullptr) {
      mailbox_.multi = multi;
      multi_ = multi;
      return true;
    }
    mailbox_.failure = failure;
    waiting.swap(mailbox_.arrivals);
  }
  for (Submission& submission : waiting) {
    complete(submission.completion, transportError(failure, ""));
  }
  return false;
}

void NetworkThread::Loop::run() {
  if (!start()) return;
  for (;;) {
    std::vector<Submission> arrivals;
    bool stopping = false;
    {
      std::lock_guard lock(mailbox_.mutex);
      arrivals.swap(mailbox_.arrivals);
      stopping = mailbox_.stopping;
    }
    if (stopping) {
      for (Submission& submission : arrivals) complete(submission.completion, cancelledError());
      finishAll(cancelledError());
      return;
    }
    for (Submission& submission : arrivals) admit(std::move(submission));

    int running = 0;
    if (const CURLMcode performed = curlLibrary()->multi_perform(multi_, &running);
        performed != CURLM_OK) {
      finishAll(transferLoopError(performed));
      continue;
    }
    const bool startedMore = collectFinished();
    const Clock::time_point now = Clock::now();
    expire(now);
    if (startedMore) continue;  // let the new exchanges start before sleeping

    const std::chrono::milliseconds sleep = sleepFrom(now);
    if (const CURLMcode polled =
            curlLibrary()->multi_poll(multi_, nullptr, 0, static_cast<int>(sleep.count()), nullptr);
        polled != CURLM_OK) {
      finishAll(transferLoopError(polled));
    }
  }
}

void NetworkThread::Loop::admit(Submission submission) {
  if (submission.cancellation && submission.cancellation->isCancelled()) {
    complete(submission.completion, cancelledError());
    return;
  }
  if (auto* prepare = std::get_if<Preparation>(&submission.request)) {
    Result<HttpTransfer> prepared = transportError(CURLE_FAILED_INIT, "");
    try {
      prepared = (*prepare)();
    } catch (const std::exception& error) {
      prepared = transportError(CURLE_FAILED_INIT, error.what());
    } catch (...) {
      prepared = transportError(CURLE_FAILED_INIT, "");
    }
    if (!prepared) {
      complete(submission.completion, prepared.error());
      return;
    }
    submission.request = std::move(prepared).value();
  }
  flights_.push_back(Flight{std::get<HttpTransfer>(std::move(submission.request)),
                            std::move(submission.cancellation), std::move(submission.completion),
                            Clock::now(), 0, nullptr});
  beginExchange(std::prev(flights_.end()));
}

bool NetworkThread::Loop::beginExchange(Flights::iterator flight) {
  Result<std::unique_ptr<HttpExchange>> exchange = HttpExchange::open(flight->request);
  if (!exchange) {
    finish(flight, exchange.error());
    return false;
  }
  CURL* const easy = (*exchange)->handle();
  curlLibrary()->easy_setopt(easy, CURLOPT_PRIVATE, &*flight);
  if (const CURLMcode added = curlLibrary()->multi_add_handle(multi_, easy); added != CURLM_OK) {
    finish(flight, transferLoopError(added));
    return false;
  }
  flight->exchange = std::move(exchange).value();
  return true;
}

bool NetworkThread::Loop::collectFinished() {
  bool startedMore = false;
  int queued = 0;
  while (const CURLMsg* message = curlLibrary()->multi_info_read(multi_, &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    // The message belongs to the handle and goes with it: read it all first.
    CURL* const easy = message->easy_handle;
    const CURLcode code = message->data.result;
    char* owner = nullptr;
    curlLibrary()->easy_getinfo(easy, CURLINFO_PRIVATE, &owner);
    const auto flight = std::find_if(flights_.begin(), flights_.end(), [owner](const Flight& f) {
      return reinterpret_cast<const char*>(&f) == owner;
    });
    if (flight == flights_.end()) continue;

    ExchangeOutcome outcome = flight->exchange->finish(code);
    curlLibrary()->multi_remove_handle(multi_, easy);
    flight->exchange.reset();
    if (auto* redirect = std::get_if<Redirect>(&outcome)) {
      startedMore = follow(flight, std::move(*redirect)) || startedMore;
    } else if (auto* response = std::get_if<HttpResponse>(&outcome)) {
      finish(flight, std::move(*response));
    } else {
      finish(flight, std::get<ApiError>(std::move(outcome)));
    }
  }
  return startedMore;
}

bool NetworkThread::Loop::follow(Flights::iterator flight, Redirect redirect) {
  if (flight->redirects == maximumRedirects) {
    finish(flight, transportError(CURLE_TOO_MANY_REDIRECTS, "Maximum (16) redirects followed"));
    return false;
  }
  // Plain http only to a loopback host, and only from a base that is one: the same rule as for
  // the base, checked before anything is sent, so that nothing (a wallet address in the query or
  // the body) can be led onto an unencrypted connection elsewhere.
  if (!isAllowedRedirectTarget(redirect.location, flight->request.allowPlainHttpRedirects)) {
    finish(flight, redirectRefusedError());
    return false;
  }
  ++flight->redirects;
  HttpTransfer& request = flight->request;
  request.url = std::move(redirect.location);
  const bool toGet =
      ((redirect.status == 301 || redirect.status == 302) && request.method == "POST") ||
      (redirect.status == 303 && request.method != "GET" && request.method != "HEAD");
  if (toGet) {
    request.method = "GET";
    request.body.reset();
    request.bodyHeaders.clear();
  }
  return beginExchange(flight);
}

void NetworkThread::Loop::expire(Clock::time_point now) {
  for (auto flight = flights_.begin(); flight != flights_.end();) {
    const auto next = std::next(flight);
    const HttpTransfer& request = flight->request;
    if (flight->cancellation && flight->cancellation->isCancelled()) {
      finish(flight, cancelledError());
    } else if (request.deadline && now - flight->started >= *request.deadline) {
      finish(flight, deadlineError(*request.deadline));
    } else if (flight->exchange && now - flight->exchange->lastActivity() >= request.timeout) {
      finish(flight, idleTimeoutError(request.timeout));
    }
    flight = next;
  }
}

std::chrono::milliseconds NetworkThread::Loop::sleepFrom(Clock::time_point now) const {
  Clock::time_point wake = now + idleSleep;
  for (const Flight& flight : flights_) {
    if (flight.request.deadline) wake = std::min(wake, flight.started + *flight.request.deadline);
    if (flight.exchange) {
      wake = std::min(wake, flight.exchange->lastActivity() + flight.request.timeout);
    }
  }
  return std::max(std::chrono::ceil<std::chrono::milliseconds>(wake - now),
                  std::chrono::milliseconds(1));
}

void NetworkThread::Loop::finish(Flights::iterator flight, Result<HttpResponse> outcome) {
  if (flight->exchange) curlLibrary()->multi_remove_handle(multi_, flight->exchange->handle());
  NetworkThread::Completion completion = std::move(flight->completion);
  flights_.erase(flight);
  complete(completion, std::move(outcome));
}

void NetworkThread::Loop::finishAll(const ApiError& error) {
  while (!flights_.empty()) finish(flights_.begin(), error);
}

NetworkThread::NetworkThread() : mailbox_(std::make_shared<Mailbox>()) {
  holdExitForCurlStartup();
  loop_ = std::make_unique<Loop>(*mailbox_);
  thread_ = std::thread([loop = loop_.get()] { loop->run(); });
  pthread_setname_np(thread_.native_handle(), "orvix-network");
}

NetworkThread::~NetworkThread() {
  {
    std::lock_guard lock(mailbox_->mutex);
    mailbox_->stopping = true;
  }
  mailbox_->wake();
  if (thread_.joinable()) thread_.join();
  CURLM* multi = nullptr;
  {
    std::lock_guard lock(mailbox_->mutex);
    std::swap(multi, mailbox_->multi);
  }
  if (multi != nullptr) curlLibrary()->multi_cleanup(multi);
}

NetworkThread& NetworkThread::shared() {
  static NetworkThread* const thread = std::make_unique<NetworkThread>().release();
  return *thread;
}

void NetworkThread::start(HttpTransfer transfer, platform::CancellationToken cancellation,
                          Completion completion) {
  // Registered first, so that nothing can fail once the transfer is handed over: then the
  // completion runs exactly once, or start() throws and it never runs. A wake with nothing new
  // to do costs the loop one turn.
  cancellation.onCancel([mailbox = mailbox_] { mailbox->wake(); });
  submit(Submission{std::move(transfer), std::move(cancellation), std::move(completion)});
}

void NetworkThread::start(Preparation prepare, Completion completion) {
  submit(Submission{std::move(prepare), std::nullopt, std::move(completion)});
}

void NetworkThread::submit(Submission submission) {
  CURLM* multi = nullptr;
  {
    std::unique_lock lock(mailbox_->mutex);
    if (mailbox_->failure || mailbox_->stopping) {
      const CURLcode failure = mailbox_->failure.value_or(CURLE_FAILED_INIT);
      lock.unlock();
      complete(submission.completion, transportError(failure, ""));
      return;
    }
    mailbox_->arrivals.push_back(std::move(submission));
    multi = mailbox_->multi;
  }
  // Woken outside the lock: the loop, once awake, takes the same lock first, and would otherwise
  // find it still held and have to be woken a second time. The multi handle lives as long as this
  // object, which the caller keeps alive for the length of this call. A thread still starting has
  // none yet, and takes its arrivals before it first sleeps.
  if (multi != nullptr) curlLibrary()->multi_wakeup(multi);
}

Result<HttpResponse> NetworkThread::perform(HttpTransfer transfer,
                                            const platform::CancellationToken& cancellation) {
  if (cancellation.isCancelled()) return cancelledError();
  struct Waiter {
    std::mutex mutex;
    std::condition_variable changed;
    std::optional<Result<HttpResponse>> outcome;
    bool cancelled = false;
  };
  const auto waiter = std::make_shared<Waiter>();
  start(std::move(transfer), cancellation, [waiter](Result<HttpResponse> outcome) {
    {
      std::lock_guard lock(waiter->mutex);
      waiter->outcome.emplace(std::move(outcome));
    }
    waiter->changed.notify_all();
  });
  cancellation.onCancel([waiter] {
    {
      std::lock_guard lock(waiter->mutex);
      waiter->cancelled = true;
    }
    waiter->changed.notify_all();
  });
  std::unique_lock lock(waiter->mutex);
  waiter->changed.wait(lock, [&] { return waiter->outcome.has_value() || waiter->cancelled; });
  if (!waiter->outcome) return cancelledError();
  Result<HttpResponse> outcome = std::move(*waiter->outcome);
  lock.unlock();
  return withContentDecoded(std::move(outcome), cancellation);
}

}  // namespace orvix
