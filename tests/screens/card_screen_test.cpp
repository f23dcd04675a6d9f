/*
 * Tests for the Card screen run through ScreenHarness: the opening and waitlist events it posts,
 * the review alert it raises, and its fixed facts. The card artwork, OrvixVisaCard, is then drawn
 * alone in a TestDriver and checked for its layout at several widths, its shapes, paints and text
 * fonts, what the appearance changes, and that a wallet does not affect it. The helpers artwork
 * and node read the first layer's nodes with the scroll view removed, so the card body is the
 * front node.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <variant>
#include <vector>

#include "design/design_test_support.h"
#include "design/palette.h"
#include "design/screen.h"
#include "legal/legal_pack.h"
#include "screen_harness.h"
#include "screen_reading.h"
#include "screens/card/orvix_visa_card.h"
#include "ui/runtime/tree_json.h"

namespace orvix::testing {
namespace {

// Every posted event is expected to carry this wallet.
constexpr const char* cardWallet = "0xA11CE";
// The alert's last paragraph, expected verbatim after the legal warning and the fee summary.
constexpr const char* waitlistClosing =
    "This iOS build captures the card waitlist form. Card issue remains blocked until "
    "issuer/programme terms, KYC, supported territories and fees are approved.";

// The whole JSON of one posted event; only the status varies. Comparing whole objects means any
// extra field, such as a typed name or email, fails the test.
nlohmann::json cardOpened(const std::string& status) {
  return {{"walletAddress", cardWallet},
          {"type", "card_opened"},
          {"status", status},
          {"source", "ios"},
          {"environment", "production"}};
}

void expectWaitlistReview(ui::TestDriver& driver) {
  // The alert is asserted present before its fields are read.
  const std::optional<ui::AlertContent> alert = shownAlert(driver);
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title, "Review card waitlist");
  // The message splits into exactly these three paragraphs, in this order.
  EXPECT_EQ(paragraphs(alert->message),
            (std::vector<std::string>{legalWarning("card"), feeSummary("card"), waitlistClosing}));
}

// "Join waitlist" titles the form first; the button is the second.
bool tapJoin(ui::TestDriver& driver) {
  // The 2 picks the second element carrying that text.
  return driver.tap("Join waitlist", 2);
}

TEST(CardScreen, ReportsEachOpeningAndStartsEmptyOnEveryVisit) {
  ScreenHarness app("Card", cardWallet);
  // One event is posted on opening, before any interaction.
  EXPECT_EQ(app.postedEvents(), std::vector{cardOpened("screen")});
  ASSERT_TRUE(app.driver.type("Name", "Thandi"));
  ASSERT_TRUE(app.driver.type("Email", "t@example.org"));
  // The tap forces a redraw, and the event list must not grow from it.
  ASSERT_TRUE(app.driver.tap("sun.max.fill")) << "a redraw is not an opening";
  EXPECT_EQ(app.postedEvents(), std::vector{cardOpened("screen")});

  // Leaving and returning is a new visit: the fields are empty again and a second screen event is
  // posted.
  ASSERT_TRUE(app.driver.tap("Activity"));
  ASSERT_TRUE(app.driver.tap("Card"));
  EXPECT_EQ(fieldText(app.driver, "Name"), "");
  EXPECT_EQ(fieldText(app.driver, "Email"), "");
  EXPECT_EQ(fieldText(app.driver, "Phone"), "");
  const std::vector<nlohmann::json> events = app.postedEvents();
  EXPECT_EQ(std::count(events.begin(), events.end(), cardOpened("screen")), 2);
}

TEST(CardScreen, JoiningReportsTheSubmitWithoutTheDetailsAndRaisesTheReview) {
  ScreenHarness app("Card", cardWallet);
  // The join is accepted with every field empty.
  ASSERT_TRUE(tapJoin(app.driver)) << "empty fields are accepted";
  expectWaitlistReview(app.driver);
  ASSERT_TRUE(app.driver.dismiss());

  ASSERT_TRUE(app.driver.type("Name", "Thandi Mokoena"));
  ASSERT_TRUE(app.driver.type("Email", "thandi@example.org"));
  ASSERT_TRUE(app.driver.type("Phone", "+27 82 555 0101"));
  // A second join posts a second submit event; the typed values appear in neither.
  ASSERT_TRUE(tapJoin(app.driver));
  expectWaitlistReview(app.driver);
  ASSERT_TRUE(app.driver.dismiss());
  EXPECT_EQ(fieldText(app.driver, "Name"), "Thandi Mokoena") << "nothing is cleared";

  EXPECT_EQ(app.postedEvents(), (std::vector{cardOpened("screen"), cardOpened("waitlist_submit"),
                                             cardOpened("waitlist_submit")}));
}

// Without a wallet the review still shows, but no event is posted and the server sees no request.
TEST(CardScreen, WithoutAWalletNothingIsSentAndTheReviewStillShows) {
  ScreenHarness app("Card", "");
  ASSERT_TRUE(tapJoin(app.driver));
  expectWaitlistReview(app.driver);
  EXPECT_TRUE(app.postedEvents().empty());
  EXPECT_EQ(app.server.requestCount(), 0u);
}

TEST(CardScreen, FactsAreFixed) {
  ScreenHarness app("Card", cardWallet);
  std::vector<std::string> texts;
  // The "Card type" label anchors the fact row.
  const ui::TreeNode first = *app.driver.find("Card type");
  for (const ui::TreeNode& node : app.driver.topLayer().nodes) {
    // Keeps text nodes lying in a band from 1 point above the label's top to 45 points below it,
    // in tree order.
    if (node.kind == "text" && node.frame.minY() >= first.frame.minY() - 1 &&
        node.frame.maxY() <= first.frame.minY() + 45) {
      texts.push_back(*node.text);
    }
  }
  // Three label and value pairs, left to right.
  EXPECT_EQ(texts, (std::vector<std::string>{"Card type", "Virtual", "Spend", "Wallet", "Status",
                                             "Beta"}));
}

// --- The artwork -------------------------------------------------------------------------------

// What the card alone draws on a screen of `window`'s size (the screen's scroll view left out).
std::vector<ui::TreeNode> artwork(const Palette& p, ui::Size window) {
  // screen() wraps the card as a screen would, and only the first layer's nodes are kept.
  ui::TestDriver driver(screen(ui::View(OrvixVisaCard{}).environment(p)), window);
  std::vector<ui::TreeNode> nodes = driver.tree().front().nodes;
  // Without the scroll node, the card body becomes the front node.
  std::erase_if(nodes, [](const ui::TreeNode& n) { return n.kind == "scroll"; });
  return nodes;
}

// Returns the first node with exactly that text. A missing text records a failure and returns a
// static empty node, so the caller can still read a frame and the reference stays valid.
const ui::TreeNode& node(const std::vector<ui::TreeNode>& nodes, std::string_view text) {
  const auto found = std::find_if(nodes.begin(), nodes.end(),
                                  [&](const ui::TreeNode& n) { return n.text && *n.text == text; });
  EXPECT_NE(found, nodes.end()) << text;
  static const ui::TreeNode none;
  return found == nodes.end() ? none : *found;
}

class CardArtworkWidth : public ::testing::TestWithParam<double> {};

TEST_P(CardArtworkWidth, Is212HighWithItsRowsAtTheTopTheMiddleAndTheBottom) {
  const double width = GetParam();
  const std::vector<ui::TreeNode> nodes = artwork(palette(true), {width, 700});
  ASSERT_FALSE(nodes.empty());
  const ui::TreeNode& body = nodes.front();
  // The body keeps 16-point margins and is 212 high; at width 390 that is x 16, width 358.
  EXPECT_EQ(body.frame, (ui::Rect{{16, 0}, {width - 32, 212}}));

  // Every edge row sits 20 points inside the body.
  const double inset = 20;
  EXPECT_NEAR(node(nodes, "ORVIX").frame.minY(), inset, 0.01);
  EXPECT_NEAR(node(nodes, "ORVIX").frame.minX(), body.frame.minX() + inset, 0.01);
  EXPECT_NEAR(node(nodes, "VISA").frame.minY(), inset, 0.01) << "the top row aligns its tops";
  EXPECT_NEAR(node(nodes, "VISA").frame.maxX(), body.frame.maxX() - inset, 0.01);
  EXPECT_NEAR(node(nodes, "$1,000").frame.maxY(), 212 - inset, 0.01);
  EXPECT_NEAR(node(nodes, "BlockDAG").frame.maxY(), 212 - inset, 0.01)
      << "the bottom row aligns its bottoms";
  EXPECT_NEAR(node(nodes, "BlockDAG").frame.maxX(), body.frame.maxX() - inset, 0.01);
  EXPECT_NEAR(node(nodes, "Network").frame.maxX(), body.frame.maxX() - inset, 0.01);

  // The middle row sits halfway between the other two.
  const double topRowBottom = node(nodes, "SELF-CUSTODY VISA ACCESS").frame.maxY();
  const double bottomRowTop =
      std::min(node(nodes, "Daily spend limit").frame.minY(), node(nodes, "Network").frame.minY());
  // The chip plate is the only 48 by 36 shape.
  const ui::TreeNode& chip = *std::find_if(nodes.begin(), nodes.end(), [](const ui::TreeNode& n) {
    return n.kind == "shape" && n.frame.width() == 48 && n.frame.height() == 36;
  });
  // The chip's centre lies midway between the top row's bottom and the higher top of the two
  // bottom-left and bottom-right columns.
  EXPECT_NEAR(chip.frame.midY(), (topRowBottom + bottomRowTop) / 2, 0.01);
  EXPECT_NEAR(chip.frame.minX(), body.frame.minX() + inset, 0.01);
  // The wallet caption starts 12 points right of the chip.
  EXPECT_NEAR(node(nodes, "Connected wallet").frame.minX(), chip.frame.maxX() + 12, 0.01);
}

// Widths from the narrowest phone to a tablet.
INSTANTIATE_TEST_SUITE_P(Widths, CardArtworkWidth, ::testing::Values(320.0, 390.0, 430.0, 744.0));

// A gradient from the top-leading to the bottom-trailing corner, as both the body and the chip
// use.
ui::LinearGradient diagonal(std::vector<ui::Color> colors) {
  return {std::move(colors), ui::UnitPoint::topLeading(), ui::UnitPoint::bottomTrailing()};
}

TEST(CardArtwork, DrawsTheBodyRimChipAndTextsInTheirColours) {
  const Palette p = palette(true);
  const std::vector<ui::TreeNode> nodes = artwork(p, {390, 844});
  std::vector<ui::TreeNode> shapes;
  std::copy_if(nodes.begin(), nodes.end(), std::back_inserter(shapes),
               [](const ui::TreeNode& n) { return n.kind == "shape"; });
  // Shapes in draw order, so the indexes below name each part.
  ASSERT_EQ(shapes.size(), 6u) << "body, rim, chip plate, chip pad, two grooves";

  const ui::ShapeOutline card{ui::ShapeOutline::Kind::roundedRectangle, 30,
                              ui::CornerStyle::continuous};
  EXPECT_EQ(shapes[0].shape, card);
  EXPECT_EQ(shapes[0].fill,
            ui::Paint(diagonal({ui::Color::rgb(0.03, 0.18, 0.22), ui::Color::rgb(0.05, 0.35, 0.25),
                                ui::Color::rgb(0.10, 0.12, 0.28)})));
  EXPECT_EQ(shapes[1].shape, card);
  // The rim shares the body's frame and is only stroked.
  EXPECT_EQ(shapes[1].frame, shapes[0].frame);
  EXPECT_EQ(shapes[1].stroke,
            ui::Paint(diagonal({ui::Color::white().opacity(0.32), ui::Color::white().opacity(0.05),
                                p.accent.opacity(0.45)})));
  EXPECT_EQ(shapes[1].lineWidth, 1);

  EXPECT_EQ(shapes[2].frame.size, (ui::Size{48, 36}));
  EXPECT_EQ(shapes[2].shape, (ui::ShapeOutline{ui::ShapeOutline::Kind::roundedRectangle, 8,
                                               ui::CornerStyle::continuous}));
  EXPECT_EQ(
      shapes[2].fill,
      ui::Paint(diagonal({ui::Color::rgb(0.92, 0.76, 0.42), ui::Color::rgb(0.70, 0.48, 0.18)})));
  EXPECT_EQ(shapes[3].frame.size, (ui::Size{26, 20}));
  // The pad is centred on the plate.
  EXPECT_EQ(shapes[3].frame.midX(), shapes[2].frame.midX());
  EXPECT_EQ(shapes[3].frame.midY(), shapes[2].frame.midY());
  EXPECT_EQ(shapes[3].shape, (ui::ShapeOutline{ui::ShapeOutline::Kind::roundedRectangle, 3,
                                               ui::CornerStyle::continuous}));
  EXPECT_EQ(shapes[3].stroke, ui::Paint(ui::Color::black().opacity(0.28)));
  EXPECT_EQ(shapes[3].lineWidth, 1);
  for (const ui::TreeNode& groove : {shapes[4], shapes[5]}) {
    EXPECT_EQ(groove.frame.size, (ui::Size{1, 36}));
    // Each groove spans the plate's full 36-point height from its top.
    EXPECT_EQ(groove.frame.minY(), shapes[2].frame.minY());
    EXPECT_EQ(groove.fill, ui::Paint(ui::Color::black().opacity(0.18)));
  }
  EXPECT_EQ(shapes[5].frame.minX() - shapes[4].frame.maxX(), 10);
  // With grooves 1 wide and 10 apart, the first spans plate centre minus 6 to minus 5 and the
  // second plus 5 to plus 6, symmetric about the centre.
  EXPECT_EQ(shapes[4].frame.minX() + 6, shapes[2].frame.midX()) << "centred in the chip";

  struct TextCase {
    const char* text;
    double size;
    ui::FontWeight weight;
    double alpha;
  };
  const TextCase texts[] = {
      {"ORVIX", 26, ui::FontWeight::black, 1},
      {"SELF-CUSTODY VISA ACCESS", 11, ui::FontWeight::black, 0.62},
      {"VISA", 24, ui::FontWeight::black, 1},
      {"Connected wallet", 12, ui::FontWeight::bold, 0.62},
      {"**** 8042", 22, ui::FontWeight::black, 1},
      {"Daily spend limit", 12, ui::FontWeight::bold, 0.62},
      {"$1,000", 18, ui::FontWeight::black, 1},
      {"Network", 12, ui::FontWeight::bold, 0.62},
      {"BlockDAG", 17, ui::FontWeight::black, 1},
  };
  for (const TextCase& c : texts) {
    const ui::TreeNode& text = node(nodes, c.text);
    EXPECT_EQ(text.font, ui::Font::system(c.size, c.weight)) << c.text;
    EXPECT_EQ(text.color, ui::Color::white().opacity(c.alpha)) << c.text;
    // No card text is cut at a width of 390.
    EXPECT_FALSE(text.truncated) << c.text;
  }
}

TEST(CardArtwork, TheAppearanceChangesOnlyTheRimAndTheGlow) {
  const Palette dark = palette(true);
  const Palette light = palette(false);
  // Without differing accents the comparison below would prove nothing.
  ASSERT_NE(dark.accent, light.accent);
  std::vector<ui::TreeNode> darkNodes = artwork(dark, {390, 844});
  std::vector<ui::TreeNode> lightNodes = artwork(light, {390, 844});
  ASSERT_EQ(darkNodes.size(), lightNodes.size());
  // Everything but the rim's stroke is the same, node for node.
  for (size_t i = 0; i < darkNodes.size(); ++i) {
    // Node 1 is the rim, the one node whose stroke depends on the accent.
    if (i == 1) continue;
    // Each node is serialised on its own, so a mismatch names the node index.
    EXPECT_EQ(ui::treeText({{ui::Layer::Kind::content, {}, {darkNodes[i]}}}),
              ui::treeText({{ui::Layer::Kind::content, {}, {lightNodes[i]}}}))
        << "node " << i;
  }
  const auto& darkRim = std::get<ui::LinearGradient>(*darkNodes[1].stroke);
  const auto& lightRim = std::get<ui::LinearGradient>(*lightNodes[1].stroke);
  // The rim's first two stops are fixed, and only its third follows the accent.
  EXPECT_EQ(darkRim.colors[0], lightRim.colors[0]);
  EXPECT_EQ(darkRim.colors[1], lightRim.colors[1]);
  EXPECT_EQ(darkRim.colors[2], dark.accent.opacity(0.45));
  EXPECT_EQ(lightRim.colors[2], light.accent.opacity(0.45));

  for (const Palette& p : {dark, light}) {
    ui::TestDriver driver(screen(ui::View(OrvixVisaCard{}).environment(p)), {390, 844});
    const ui::DisplayList list = driver.host().displayList();
    std::vector<ui::PushShadowCommand> shadows;
    for (const ui::DisplayCommand& command : list.commands) {
      if (const auto* shadow = std::get_if<ui::PushShadowCommand>(&command)) {
        shadows.push_back(*shadow);
      }
    }
    // Exactly one shadow, the card's glow, tinted by the accent.
    ASSERT_EQ(shadows.size(), 1u);
    EXPECT_EQ(shadows[0].color, p.accent.opacity(0.22));
    EXPECT_EQ(shadows[0].radius, 24);
    EXPECT_EQ(shadows[0].offset, (ui::Point{0, 18}));
    // The shadow bounds equal the body frame at width 390: 16-point margins, 358 by 212.
    EXPECT_EQ(shadows[0].bounds, (ui::Rect{{16, 0}, {358, 212}}));
  }
}

TEST(CardArtwork, IsTheSameWithOrWithoutAWallet) {
  ScreenHarness withWallet("Card", cardWallet);
  ScreenHarness without("Card", "");
  const auto cardNodes = [](ScreenHarness& app) {
    std::vector<std::string> lines;
    // Takes the second "ORVIX" node, the one on the card.
    const ui::TreeNode top = *app.driver.find("ORVIX", 2);  // the logo's label comes first
    for (const ui::TreeNode& n : app.driver.topLayer().nodes) {
      // Keeps nodes in a band from 25 points above the card's logo to 200 below, which covers the
      // card.
      if (n.frame.minY() >= top.frame.minY() - 25 && n.frame.maxY() <= top.frame.minY() + 200) {
        lines.push_back(ui::treeText({{ui::Layer::Kind::content, {}, {n}}}));
      }
    }
    return lines;
  };
  const std::vector<std::string> with = cardNodes(withWallet);
  EXPECT_FALSE(with.empty());
  EXPECT_EQ(with, cardNodes(without));
  // The masked number shows even with a wallet, so it is not derived from the wallet.
  EXPECT_TRUE(withWallet.driver.find("**** 8042"));
}

}  // namespace
}  // namespace orvix::testing
