#pragma once

#include <memory>
#include <string>

#include "app/content_view.h"
#include "legal/legal_pack.h"
#include "platform/preferences.h"
#include "platform/process.h"
#include "ui/testing/test_driver.h"

#include "scratch_folder.h"

// The app opened on `destination` with preferences of its own, past the legal gate unless
// `accepted` is false, settled (background work done).
struct OpenedApp {
  explicit OpenedApp(const char* destination, bool accepted = true) {
    auto store = std::make_shared<platform::Preferences>(folder.path);
    if (accepted) store->set(orvix::legalAcceptedVersionKey, std::string(orvix::legalVersion));
    platform::setLaunchArguments({"orvix", "-orvixDestination", destination});
    driver = std::make_unique<ui::TestDriver>(orvix::ContentView(store));
    platform::setLaunchArguments({"orvix"});
    driver->settle();
  }
  ScratchPreferencesFolder folder;
  std::unique_ptr<ui::TestDriver> driver;
};
