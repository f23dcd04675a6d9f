#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "layout_test_support.h"
#include "ui/layout/element.h"
#include "ui/layout/layout_promise.h"

namespace ui {
namespace {

using testing::laidOut;

// A broken promise names the element's place in the tree and the rule it broke.
struct BrokenPromise {
  std::string name;
  View view;
  std::string message;  // a regular expression over what the check prints
};

void PrintTo(const BrokenPromise& c, std::ostream* os) {
  *os << c.name;
}

class LayoutPromiseDeathTest : public ::testing::TestWithParam<BrokenPromise> {};

TEST_P(LayoutPromiseDeathTest, StopsWithTheViewsPlaceAndTheRule) {
  if (!checksLayoutPromises) GTEST_SKIP() << "release builds check nothing";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const BrokenPromise& c = GetParam();
  EXPECT_DEATH(laidOut(c.view, {390, 844}), c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutPromiseDeathTest,
    ::testing::Values(
        BrokenPromise{"negative_frame_width", VStack({Text("head").frame(FrameSize{-10})}),
                      "layout promise broken at .*VStack > Frame\\(width: -10\\) > "
                      "Text\\(\"head\"\\):\noffered a width of -10; a parent offers a length of at "
                      "least 0"},
        BrokenPromise{"private_text_keeps_its_words",
                      VStack({Text("0x52908400098527886E0F7030069857D2E4169EE7")
                                  .frame(FrameSize{-10})
                                  .privacySensitive()}),
                      ".*Frame\\(width: -10\\) > Text\\(private\\):\noffered a width of -10"},
        BrokenPromise{
            "unknown_frame_height",
            HStack({Fill(Color::white()).frame(FrameSize{10, std::nan("")})}),
            "HStack > Frame\\(width: 10, height: nan\\) > Rectangle:\noffered a height of "
            "nan"},
        BrokenPromise{"infinite_frame_width", VStack({Text("head").frame(FrameSize{infinity})}),
                      "VStack > Frame\\(width: inf\\):\nchose a width of inf when offered 390; a "
                      "view chooses a length of at least 0, finite unless it was offered "
                      "infinity"},
        BrokenPromise{"padding_larger_than_its_negative_insets_allow",
                      VStack({Text("head").padding(-30)}),
                      "VStack > Padding:\nchose a width of -[0-9.]+ when offered"}),
    [](const auto& info) { return info.param.name; });

// The smallest elements that break a promise no built-in element can: a container that says it
// keeps its children inside and does not, and one that places its child with infinity.
class Leaf final : public Element {
 public:
  Leaf() : Element(Identity{}, std::make_shared<const Environment>()) {}

 protected:
  Size measure(Proposal proposal) override { return proposal.replacingUnspecified({10, 10}); }
};

class Stray final : public Element {
 public:
  enum class Fault { outside, infinite };
  explicit Stray(Fault fault)
      : Element(Identity{}, std::make_shared<const Environment>()), fault_(fault) {
    addChild(std::make_unique<Leaf>());
  }
  bool keepsChildrenInside() const override { return true; }

 protected:
  Size measure(Proposal proposal) override { return children_.front()->sizeThatFits(proposal); }
  void placeChildren(const Rect& frame, Proposal proposal) override {
    if (fault_ == Fault::outside) {
      children_.front()->place({frame.x() + 5, frame.y()}, proposal);
    } else {
      children_.front()->place(frame.origin, Proposal::infinite());
    }
  }

 private:
  Fault fault_;
};

TEST(LayoutPromiseDeathTest, AChildOutsideAContainerThatKeepsItsChildrenInsideIsCaught) {
  if (!checksLayoutPromises) GTEST_SKIP() << "release builds check nothing";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        Stray stray(Stray::Fault::outside);
        stray.place({0, 0}, Proposal::exact({40, 20}));
      },
      "layout promise broken at Stray > Leaf:\nplaced at \\(5, 0\\) 40 x 20, outside \\(0, 0\\) 40 "
      "x 20, the frame of its parent Stray, which keeps its children inside");
  EXPECT_DEATH(
      {
        Stray stray(Stray::Fault::infinite);
        stray.place({0, 0}, Proposal::exact({40, 20}));
      },
      "layout promise broken at Stray > Leaf:\nplaced at \\(0, 0\\) inf x inf; a placed frame is "
      "finite");
}

}  // namespace
}  // namespace ui
