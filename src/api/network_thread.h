#pragma once

#include <functional>
#include <memory>
#include <thread>

#include "api/http_transfer.h"
#include "api/result.h"
#include "platform/cancellation.h"

namespace orvix {

// The one thread that carries HTTP transfers, any number at once, on one libcurl multi handle.
//
// No transfer holds a thread of its own, so a server that answers slowly, or keeps an exchange
// alive a byte at a time, costs a socket and nothing else: the background pool stays free for
// the work that it runs. Each transfer still ends on its own terms: its idle time-out, its
// deadline when it has one, its caller's cancellation (at once, from any thread), or its end.
//
// Redirects are followed here, one exchange per request, as a phone's default HTTP client
// follows them: at most 16; 301 and 302 turn a POST into a GET, 303 turns anything but GET and
// HEAD into a GET (each dropping the body and the headers that describe it); 307 and 308 keep
// the method, the body and every header. Before each redirect is followed its target is checked
// (see isAllowedRedirectTarget), so a refused one is never even connected to. TLS peers are
// always verified.
class NetworkThread {
 public:
  using Completion = std::function<void(Result<HttpResponse>)>;
  // Builds a transfer on the network thread, just before it starts, so that the thread that hands
  // it over pays only for the hand-over. It must be quick, like a completion; when it fails, or
  // throws, the transfer completes with its error (an exception as a "CURLE" 2 error).
  using Preparation = std::function<Result<HttpTransfer>()>;

  NetworkThread();
  // Ends every transfer still under way (each completes with a "Cancellation" error), then joins
  // the thread.
  ~NetworkThread();
  NetworkThread(const NetworkThread&) = delete;
  NetworkThread& operator=(const NetworkThread&) = delete;

  // The process-wide network thread, started on first use and never destroyed, so that work still
  // in flight at exit is never caught joining it.
  static NetworkThread& shared();

  // Hands `transfer` to the network thread and returns at once. `completion` runs exactly once
  // with the outcome, its body still in the content codings it came in (withContentDecoded()
  // undoes them, on whichever thread should pay for it): on the network thread, with no lock held,
  // or on this thread before start() returns when the transfer cannot be started at all. It must be
  // quick: every other transfer waits while it runs. Cancelling `cancellation` ends the transfer at
  // once with a "Cancellation" error.
  void start(HttpTransfer transfer, platform::CancellationToken cancellation,
             Completion completion);
  // start() for a transfer that `prepare` builds on the network thread; without a cancellation
  // token, the transfer ends only on its own terms.
  void start(Preparation prepare, Completion completion);

  // start() and wait for the outcome, or for `cancellation`: once it is cancelled this returns a
  // "Cancellation" error at once, whatever the network thread is doing. The body is decoded here,
  // on the calling thread.
  Result<HttpResponse> perform(HttpTransfer transfer,
                               const platform::CancellationToken& cancellation);

 private:
  struct Mailbox;
  class Loop;

  struct Submission;
  void submit(Submission submission);

  std::shared_ptr<Mailbox> mailbox_;  // also held by cancellation callbacks, which may outlive this
  std::unique_ptr<Loop> loop_;
  std::thread thread_;
};

}  // namespace orvix
