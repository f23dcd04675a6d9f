// orvix-preview's command line: any arguments either parse into a command the preview can run or
// give a reason; a typed text never appears in a step's description, which goes to messages.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz_arguments.h"
#include "fuzz_check.h"
#include "preview_command.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const PreviewCommandParse parsed = parsePreviewCommand(fuzzedArguments(data, size));
  if (!parsed.command) {
    FUZZ_REQUIRE(!parsed.error.empty());
    return 0;
  }
  const PreviewCommand& command = *parsed.command;
  // Each value within its own bounds, whatever the others are.
  FUZZ_REQUIRE(command.size.width >= 100 && command.size.width <= 32767);
  FUZZ_REQUIRE(command.size.height >= 100 && command.size.height <= 32767);
  FUZZ_REQUIRE(command.scale >= 0.1 && command.scale <= 10);
  // cairo's largest image side.
  FUZZ_REQUIRE(command.size.width * command.scale <= 32767 &&
               command.size.height * command.scale <= 32767);
  FUZZ_REQUIRE(!command.wallet || !command.wallet->empty());
  FUZZ_REQUIRE(!command.png || !command.png->empty());
  FUZZ_REQUIRE(!command.tree || !command.tree->empty());
  for (const PreviewStep& step : command.steps) {
    switch (step.kind) {
      case PreviewStep::Kind::tap:
        FUZZ_REQUIRE(!step.target.empty() && step.nth >= 1);
        break;
      case PreviewStep::Kind::type:
        FUZZ_REQUIRE(!step.target.empty() && step.description == "type:" + step.target + "=…");
        break;
      case PreviewStep::Kind::key:
        FUZZ_REQUIRE(!step.target.empty());
        break;
      case PreviewStep::Kind::wait:
        FUZZ_REQUIRE(step.milliseconds >= 0 && step.milliseconds <= 60000);
        break;
      case PreviewStep::Kind::dismiss:
      case PreviewStep::Kind::settle:
        break;
    }
  }
  return 0;
}
