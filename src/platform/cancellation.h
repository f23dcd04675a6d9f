#pragma once

#include <functional>
#include <memory>

namespace platform {

// A flag shared between whoever may cancel a piece of work and the work itself. Work polls
// `isCancelled()` or registers `onCancel` callbacks to abort a blocking operation at once.
class CancellationToken {
 public:
  CancellationToken();

  bool isCancelled() const;
  // Runs `callback` on the cancelling thread when cancel() is called; at once, on this thread,
  // when the token is already cancelled.
  void onCancel(std::function<void()> callback) const;

  // Cancels the work; callbacks run once. Safe from any thread, any number of times.
  void cancel() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace platform
