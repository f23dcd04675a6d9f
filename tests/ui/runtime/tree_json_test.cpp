#include <glib.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ui/runtime/tree_json.h"
#include "ui/testing/test_driver.h"
#include "ui/ui.h"

namespace ui {
namespace {

bool isUtf8(const std::string& text) {
  return g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr);
}

// A label, a field and an accessibility label holding the same text, as typed or pasted.
struct Holder {
  std::string text;
  State<std::string> field{""};
  View body() const {
    return VStack(
        {Text(text), TextField("Note", field.binding()), Image("xmark").accessibilityLabel(text)});
  }
};

// Bytes that are not UTF-8 can reach the tree through typing, pasting or a server's text. Both
// forms of the tree write them as U+FFFD and keep every valid character around them.
TEST(TreeWriting, BytesThatAreNotUtf8AreWrittenAsReplacementCharacters) {
  const struct {
    std::string text;
    std::string shown;
  } cases[] = {
      {"Pay \xff now", "Pay \uFFFD now"},
      {"\x80tail", "\uFFFDtail"},                // a continuation byte alone
      {"x\xc0\xafy", "x\uFFFD\uFFFDy"},          // an overlong '/'
      {"\xed\xa0\x80!", "\uFFFD\uFFFD\uFFFD!"},  // a UTF-16 surrogate
      {"caf\xc3\xa9 \xfe", "caf\u00e9 \uFFFD"},
  };
  for (const auto& c : cases) {
    TestDriver driver(Holder{c.text, State<std::string>{c.text}});

    std::string json;
    ASSERT_NO_THROW(json = driver.treeJson()) << c.shown;
    ASSERT_TRUE(isUtf8(json)) << c.shown;
    const nlohmann::json tree = nlohmann::json::parse(json);
    int seen = 0;
    for (const nlohmann::json& node : tree.at("layers").at(0).at("nodes")) {
      if (node.contains("text") && node.at("kind") != "field") {
        EXPECT_EQ(node.at("text"), c.shown);
        ++seen;
      }
      if (node.at("kind") == "field") {
        EXPECT_EQ(node.at("text"), c.shown);
        ++seen;
      }
      if (node.contains("accessibilityLabel")) {
        EXPECT_EQ(node.at("accessibilityLabel"), c.shown);
        ++seen;
      }
    }
    EXPECT_EQ(seen, 3) << "the label, the field and the accessibility label: " << c.shown;

    const std::string text = treeText(driver.tree());
    EXPECT_TRUE(isUtf8(text)) << c.shown;
    for (const std::string kind : {"text", "field"}) {
      const size_t line = text.find("  " + kind + " [");
      ASSERT_NE(line, std::string::npos) << text;
      const std::string rest = text.substr(line, text.find('\n', line) - line);
      EXPECT_NE(rest.find("] \"" + c.shown + "\""), std::string::npos) << rest;
    }
    EXPECT_NE(text.find("label=\"" + c.shown + "\""), std::string::npos) << text;
  }
}

struct FieldAndButton {
  State<std::string> note{""};
  View body() const {
    return VStack({TextField("Note", note.binding()), Button("Go", [] {})});
  }
};

// Both forms of the tree mark the one control with keyboard focus, and only it, as focus moves
// from a field to a button.
TEST(TreeWriting, MarksTheNodeWithKeyboardFocus) {
  TestDriver driver(FieldAndButton{});
  const auto markedKinds = [&] {
    std::vector<std::string> fromJson;
    const nlohmann::json tree = nlohmann::json::parse(driver.treeJson());
    for (const nlohmann::json& node : tree.at("layers").at(0).at("nodes")) {
      if (!node.contains("focused")) continue;
      EXPECT_EQ(node.at("focused"), true);
      fromJson.push_back(node.at("kind"));
    }
    std::vector<std::string> fromText;
    const std::string text = treeText(driver.tree());
    for (size_t at = text.find(" focused\n"); at != std::string::npos;
         at = text.find(" focused\n", at + 1)) {
      const size_t kind = text.rfind('\n', at) + 3;  // after the line's two-space indent
      fromText.push_back(text.substr(kind, text.find(' ', kind) - kind));
    }
    EXPECT_EQ(fromJson, fromText) << text;
    return fromJson;
  };
  EXPECT_TRUE(markedKinds().empty());
  driver.key("Tab");
  EXPECT_EQ(markedKinds(), std::vector<std::string>{"field"});
  driver.key("Tab");
  EXPECT_EQ(markedKinds(), std::vector<std::string>{"button"});
}

// A switch that says what it is and whether it is on, as a screen reader reads it.
struct Switch {
  State<bool> on{false};
  View body() const {
    return Button("Lights", [this] { on.set(!on.get()); })
        .accessibility({.label = "Lights", .role = AccessibilityRole::toggle, .checked = on.get()});
  }
};

// Both forms of the tree carry a control's role and a toggle's state, and follow the state.
TEST(TreeWriting, WritesRolesAndWhetherAToggleIsOn) {
  TestDriver driver(Switch{});
  for (const bool on : {false, true, false}) {
    SCOPED_TRACE(on);
    const nlohmann::json tree = nlohmann::json::parse(driver.treeJson());
    int toggles = 0;
    for (const nlohmann::json& node : tree.at("layers").at(0).at("nodes")) {
      if (!node.contains("role")) continue;
      EXPECT_EQ(node.at("role"), "toggle");
      EXPECT_EQ(node.at("checked"), on);
      ++toggles;
    }
    EXPECT_EQ(toggles, 1);
    const std::string text = treeText(driver.tree());
    EXPECT_NE(text.find(on ? " role=toggle checked" : " role=toggle unchecked"), std::string::npos)
        << text;
    ASSERT_TRUE(driver.tap("Lights"));
  }
}

}  // namespace
}  // namespace ui
