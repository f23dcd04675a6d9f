#pragma once

#include <memory>
#include <string>

#include "app/content_view.h"
#include "platform/preferences.h"
#include "support/temporary_folder.h"
#include "ui/testing/test_driver.h"

namespace orvix::testing {

// The root view over a real preferences file in `folder`, as a fresh app launch would see it.
// Its services reach the process-wide client unless a test hands it its own (a loopback server).
inline ContentView launchedRoot(const std::filesystem::path& folder, std::string wallet = "",
                                AppServices services = AppServices::shared()) {
  return ContentView(std::make_shared<platform::Preferences>(folder), std::move(services),
                     std::move(wallet));
}

inline bool hasLayer(ui::TestDriver& driver, ui::Layer::Kind kind) {
  for (const ui::TreeLayer& layer : driver.tree()) {
    if (layer.kind == kind) return true;
  }
  return false;
}

}  // namespace orvix::testing
