/*
 * Builds one screen holding every design component and lays it out in a tall window, once in each
 * palette. It then checks that texts from across the screen were found, that the last card ends
 * above the bottom space, and writes a fresh PNG whose size must pass a floor.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "design/app_card.h"
#include "design/estimate.h"
#include "design/field.h"
#include "design/form_header.h"
#include "design/metric.h"
#include "design/orvix_logo.h"
#include "design/pill.h"
#include "design/presets.h"
#include "design/primary_button.h"
#include "design/screen.h"
#include "design/screen_title.h"
#include "design/secondary_button.h"
#include "design/token_logo.h"
#include "design_test_support.h"
#include "legal/legal_inline_notice.h"

// Renders every design component in one appearance to a PNG for a person to look at, at three
// pixels per point: build/<folder>/design_gallery/orvix_gallery_{dark,light}.png. The checks here
// only prove that the whole gallery was laid out and written; what it looks like is judged by eye.
namespace orvix {
namespace {

// Taller than the phone window, so the whole gallery fits without scrolling. The check at 649
// fails if the content outgrows it.
constexpr ui::Size galleryWindow{390, 1480};

ui::View gallery(const Palette& p) {
  // One binding holding "1000" is shared by the amount field and the presets, so they show the
  // same value.
  const auto amount = ui::Binding<std::string>::constant("1000");
  const auto empty = ui::Binding<std::string>::constant("");
  return screen(
             ui::VStack(
                 ui::HorizontalAlignment::leading, 14,
                 {
                     ui::HStack({OrvixLogo{}, ui::Spacer(), Pill{"API pending"}}),
                     ScreenTitle{"Design system",
                                 "Every shared component, with the palette's colours"},
                     AppCard::holding({
                         FormHeader{"Add money",
                                    "Move money in from a bank through a third-party provider",
                                    "building.columns.fill"},
                         Field{"Amount", amount, InputKind::decimal},
                         Field{"Email address", empty, InputKind::email},
                         Presets{{"100", "1000", "5000"}, amount},
                         Estimate{"You receive", "1000 USDC"},
                         Estimate{"Arrives", ""},
                         LegalInlineNotice{"payin"},
                         PrimaryButton{"Add money", "arrow.down", {}},
                     }),
                     ui::HStack(ui::VerticalAlignment::center, 8,
                                {Metric{"Supplied", "$12,480.00"}, Metric{"Borrowed", "$3,120.55"},
                                 Metric{"Health factor across every market", "1.84 and holding"}}),
                     ui::HStack({PrimaryButton{"Supply", "arrow.up", {}},
                                 SecondaryButton{"Borrow", std::string("arrow.down"), {}}}),
                     SecondaryButton{"Close", std::nullopt, {}},
                     PrimaryButton{
                         "Review every risk, fee, network, amount and recipient once more before "
                         "you confirm",
                         "checkmark.circle.fill",
                         {}},
                     ui::HStack(ui::VerticalAlignment::center, 10,
                                {TokenLogo{"BDAG"}, TokenLogo{"USDT"}, TokenLogo{"WETH"},
                                 TokenLogo{"\U0001F44D\U0001F3FDUP"}, TokenLogo{""}}),
                     AppCard::holding({
                         ui::Text("A card with plain text")
                             .font(ui::Font::system(17, ui::FontWeight::black))
                             .foreground(p.text),
                         ui::View(LegalInlineNotice{"claim_reward"}).frame(ui::FrameSize{180}),
                     }),
                 }))
      .environment(p);
}

class Gallery : public ::testing::TestWithParam<bool> {};

TEST_P(Gallery, RendersEveryComponentToAPng) {
  const bool dark = GetParam();
  const Palette p = palette(dark);
  // The fill behind the gallery gives the image the palette's background, and the colour scheme is
  // set to match the palette.
  ui::TestDriver driver(
      ui::ZStack({ui::Fill(p.bg), gallery(p)})
          .preferredColorScheme(dark ? ui::ColorScheme::dark : ui::ColorScheme::light),
      galleryWindow);
  // One sample text is taken from each part of the gallery. driver.find must locate every one of
  // them.
  for (const char* shown : {"ORVIX", "API pending", "Design system", "Add money", "5000",
                            "Before confirmation", "You receive", "Supplied", "Close", "B"}) {
    EXPECT_TRUE(driver.find(shown).has_value()) << shown;
  }
  const auto last = driver.find("A card with plain text");
  ASSERT_TRUE(last.has_value());
  // The 24 points match the bottom space the scaffold leaves below scrolled content.
  EXPECT_LT(last->frame.maxY(), galleryWindow.height - 24) << "the gallery window is too short";

  // ORVIX_BINARY_DIR comes from the build; the folder is created if it is absent.
  const std::filesystem::path folder = std::filesystem::path(ORVIX_BINARY_DIR) / "design_gallery";
  std::filesystem::create_directories(folder);
  const std::filesystem::path file =
      folder / (dark ? "orvix_gallery_dark.png" : "orvix_gallery_light.png");
  // The old image is removed first, so the size check below cannot pass on a file left by an
  // earlier run.
  std::filesystem::remove(file);
  ASSERT_TRUE(driver.writePng(file, 3));
  // A rough floor on the written file's size.
  EXPECT_GT(std::filesystem::file_size(file), 10'000u);
}

// Runs false then true, naming the cases light and dark.
INSTANTIATE_TEST_SUITE_P(Appearances, Gallery, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "dark" : "light"; });

}  // namespace
}  // namespace orvix
