#pragma once

#include <optional>
#include <string>

#include "preview_command.h"
#include "ui/testing/test_driver.h"

// Carries out one step on the running root. Returns why it failed, or nothing when it succeeded.
std::optional<std::string> runPreviewStep(ui::TestDriver& driver, const PreviewStep& step);
