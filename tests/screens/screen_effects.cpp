#include "screen_effects.h"

#include <chrono>

#include "legal/legal_pack.h"

namespace orvix::testing {

void PrintTo(const ExpectedEvent& event, std::ostream* os) {
  *os << event.type;
  for (const auto& [key, value] :
       {std::pair{"asset", event.asset}, std::pair{"amount", event.amount},
        std::pair{"status", event.status}}) {
    *os << " " << key << "=" << (value ? "\"" + *value + "\"" : std::string("(none)"));
  }
}

nlohmann::json trackBody(const std::string& wallet, const ExpectedEvent& event) {
  nlohmann::json body{{"walletAddress", wallet},
                      {"type", event.type},
                      {"source", "ios"},
                      {"environment", "production"}};
  if (event.asset) body["asset"] = *event.asset;
  if (event.amount) body["amount"] = *event.amount;
  if (event.status) body["status"] = *event.status;
  return body;
}

std::vector<nlohmann::json> trackBodies(const std::string& wallet,
                                        const std::vector<ExpectedEvent>& events) {
  std::vector<nlohmann::json> bodies;
  for (const ExpectedEvent& event : events) bodies.push_back(trackBody(wallet, event));
  return bodies;
}

Presented presented(ui::TestDriver& driver) {
  Presented result;
  for (const ui::TreeLayer& layer : driver.tree()) {
    result.layers.push_back(layer.kind);
    switch (layer.kind) {
      case ui::Layer::Kind::content:
        break;
      case ui::Layer::Kind::sheet:
        for (const ui::TreeNode& node : layer.nodes) {
          if (node.text == "Native wallet signing is pending") result.walletSheet = true;
        }
        break;
      case ui::Layer::Kind::alert:
        result.alert = layer.alert;
        break;
      case ui::Layer::Kind::share:
        result.shareURL = layer.url;
        break;
    }
  }
  return result;
}

void expectLegalNotice(const std::optional<ui::AlertContent>& alert, std::string_view kind) {
  ASSERT_TRUE(alert) << "no notice for \"" << kind << "\"";
  const AppNotice expected = legalNotice(kind);
  EXPECT_EQ(alert->title, expected.title());
  EXPECT_EQ(alert->message, expected.message()) << "the notice of \"" << kind << "\"";
  EXPECT_EQ(alert->button, "OK");
}

Presented expectNoticeOverWalletSheet(ui::TestDriver& driver, std::string_view kind) {
  const Presented shown = presented(driver);
  EXPECT_EQ(shown.layers,
            (std::vector<ui::Layer::Kind>{ui::Layer::Kind::content, ui::Layer::Kind::sheet,
                                          ui::Layer::Kind::alert}));
  EXPECT_TRUE(shown.walletSheet);
  expectLegalNotice(shown.alert, kind);
  return shown;
}

bool eventsSettled(ScreenHarness& app) {
  return app.services.tracker->waitUntilSent(std::chrono::seconds(10));
}

void runSteps(ScreenHarness& app, const std::vector<std::string>& steps) {
  for (const std::string& step : steps) {
    const std::string_view rest = std::string_view(step).substr(step.find(':') + 1);
    bool done = false;
    if (step.starts_with("tap:")) {
      const size_t hash = rest.rfind('#');
      if (hash != std::string_view::npos && hash + 1 < rest.size()) {
        done = app.driver.tap(rest.substr(0, hash), std::stoi(std::string(rest.substr(hash + 1))));
      } else {
        done = app.driver.tap(rest);
      }
    } else if (step.starts_with("type:")) {
      const size_t equals = rest.find('=');
      done = equals != std::string_view::npos &&
             app.driver.type(rest.substr(0, equals), rest.substr(equals + 1));
    } else if (step == "dismissAll") {
      done = true;
      while (app.driver.topLayer().kind != ui::Layer::Kind::content) {
        if (!app.driver.dismiss()) {
          done = false;
          break;
        }
      }
    }
    ASSERT_TRUE(done) << "could not do step \"" << step << "\"";
    ASSERT_TRUE(eventsSettled(app)) << "events of \"" << step << "\" still in flight";
  }
}

}  // namespace orvix::testing
