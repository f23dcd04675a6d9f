#include <gtest/gtest.h>

#include "app_test_support.h"
#include "legal/legal_pack.h"
#include "platform/wall_clock.h"

namespace orvix {
namespace {

using testing::hasLayer;
using testing::launchedRoot;
using testing::TemporaryFolder;
using ui::Layer;

TEST(LegalGate, FirstLaunchShowsTheRequiredSheetThatOnlyAcceptingEnds) {
  TemporaryFolder folder;
  ui::TestDriver driver(launchedRoot(folder.path()));
  const ui::TreeLayer& top = driver.topLayer();
  ASSERT_EQ(top.kind, Layer::Kind::sheet);
  EXPECT_TRUE(top.interactiveDismissDisabled);
  EXPECT_EQ(top.detents, std::vector<ui::SheetDetent>{ui::SheetDetent::large});
  EXPECT_TRUE(driver.find("Acknowledge beta notice"));
  EXPECT_FALSE(driver.find("xmark")) << "no close icon before acceptance";
  EXPECT_FALSE(driver.find("Close"));

  EXPECT_FALSE(driver.dismiss()) << "swipe refused";
  EXPECT_EQ(driver.topLayer().kind, Layer::Kind::sheet);
  // Header and screen are still there beneath, unchanged.
  EXPECT_FALSE(driver.findInLayer(Layer::Kind::content, "Connect").empty());
  EXPECT_FALSE(driver.findInLayer(Layer::Kind::content, "Home").empty());

  // Opening a legal page leaves the gate in place.
  ASSERT_TRUE(driver.tap("Terms"));
  EXPECT_EQ(driver.services().openedURLs.back(), termsURL());
  EXPECT_EQ(driver.topLayer().kind, Layer::Kind::sheet);
  EXPECT_FALSE(driver.find("xmark"));
}

TEST(LegalGate, AcceptingStoresBothKeysWithTheirTypesAndClosesForGood) {
  TemporaryFolder folder;
  {
    ui::TestDriver driver(launchedRoot(folder.path()));
    const double before = platform::secondsSince1970();
    ASSERT_TRUE(driver.tap("Acknowledge beta notice"));
    EXPECT_FALSE(hasLayer(driver, Layer::Kind::sheet));
    const platform::Preferences stored(folder.path());
    EXPECT_EQ(stored.string(legalAcceptedVersionKey), std::string(legalVersion));
    ASSERT_TRUE(stored.number(legalAcceptedAtKey));
    EXPECT_GE(*stored.number(legalAcceptedAtKey), before - 1);
    EXPECT_FALSE(stored.string(legalAcceptedAtKey)) << "the time is a number, not a string";
  }
  ui::TestDriver relaunched(launchedRoot(folder.path()));
  EXPECT_FALSE(hasLayer(relaunched, Layer::Kind::sheet));
}

TEST(LegalGate, AnOlderAcceptedVersionPromptsAgainAndAcceptingOverwritesBothKeys) {
  TemporaryFolder folder;
  {
    platform::Preferences old(folder.path());
    old.set(legalAcceptedVersionKey, std::string("za-counsel-draft-2025-01-01"));
    old.set(legalAcceptedAtKey, 1.5);
  }
  ui::TestDriver driver(launchedRoot(folder.path()));
  ASSERT_EQ(driver.topLayer().kind, Layer::Kind::sheet);
  ASSERT_TRUE(driver.tap("Acknowledge beta notice"));
  const platform::Preferences stored(folder.path());
  EXPECT_EQ(stored.string(legalAcceptedVersionKey), std::string(legalVersion));
  EXPECT_GT(stored.number(legalAcceptedAtKey).value_or(0), 1.5);
}

TEST(LegalGate, AfterAcceptanceTheHeaderOpensAClosableSheetThatStoresNothing) {
  TemporaryFolder folder;
  ui::TestDriver driver(launchedRoot(folder.path()));
  ASSERT_TRUE(driver.tap("Acknowledge beta notice"));
  const double acceptedAt = *platform::Preferences(folder.path()).number(legalAcceptedAtKey);

  auto reopen = [&] {
    ASSERT_TRUE(driver.tap("info.circle.fill"));
    ASSERT_EQ(driver.topLayer().kind, Layer::Kind::sheet);
    EXPECT_FALSE(driver.topLayer().interactiveDismissDisabled);
    EXPECT_FALSE(driver.find("Acknowledge beta notice"));
  };
  reopen();
  ASSERT_TRUE(driver.tap("xmark"));
  EXPECT_FALSE(hasLayer(driver, Layer::Kind::sheet));
  reopen();
  ASSERT_TRUE(driver.tap("Close"));
  EXPECT_FALSE(hasLayer(driver, Layer::Kind::sheet));
  reopen();
  EXPECT_TRUE(driver.dismiss());
  EXPECT_FALSE(hasLayer(driver, Layer::Kind::sheet));
  EXPECT_EQ(*platform::Preferences(folder.path()).number(legalAcceptedAtKey), acceptedAt);
}

TEST(LegalSheetContent, ShowsTheVersionLineNoticesAndLinksInOrder) {
  TemporaryFolder folder;
  ui::TestDriver driver(launchedRoot(folder.path()));
  EXPECT_TRUE(driver.find("Version za-counsel-draft-2026-07-14"));
  const char* titles[] = {"Terms",        "Privacy", "Risk disclosure", "Fee disclosure",
                          "Availability", "Support", "Security",        "Audit status"};
  double lastY = -1;
  for (const char* title : titles) {
    const auto link = driver.find(title);
    ASSERT_TRUE(link) << title;
    EXPECT_GT(link->frame.y(), lastY) << title;
    lastY = link->frame.y();
  }
  std::vector<std::string> urls;
  for (const ui::TreeNode& node : driver.topLayer().nodes) {
    if (node.kind == "link") urls.push_back(*node.url);
  }
  EXPECT_EQ(urls,
            (std::vector<std::string>{termsURL(), privacyURL(), riskURL(), feesURL(),
                                      availabilityURL(), supportURL(), securityURL(), auditURL()}));
}

}  // namespace
}  // namespace orvix
