// The desktop's text size through GSettings: a schema of the same name and key compiled into a
// temporary folder, over the in-memory settings backend, stands in for GNOME's.

#include "ui/host/desktop_text_scale.h"

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <limits>
#include <string>

#include "support/temporary_folder.h"

namespace ui {
namespace {

using namespace std::chrono_literals;

constexpr const char* interfaceSchemaXml = R"(<schemalist>
  <schema id="org.gnome.desktop.interface" path="/org/gnome/desktop/interface/">
    <key name="text-scaling-factor" type="d">
      <range min="0.5" max="3.0"/>
      <default>1.0</default>
    </key>
  </schema>
</schemalist>
)";

// Points GIO at a folder holding only the interface schema, compiled, before GIO first reads
// its schemas, and keeps settings in memory: nothing of the machine's own settings is read or
// changed.
class DesktopTextScaleTest : public ::testing::Test {
 protected:
  DesktopTextScaleTest() {
    std::ofstream(folder.path() / "org.gnome.desktop.interface.gschema.xml") << interfaceSchemaXml;
    const std::string compile = "glib-compile-schemas " + folder.path().string();
    EXPECT_EQ(std::system(compile.c_str()), 0);
    ::setenv("GSETTINGS_SCHEMA_DIR", folder.path().c_str(), 1);
    ::setenv("XDG_DATA_DIRS", (folder.path() / "none").c_str(), 1);
    ::setenv("GSETTINGS_BACKEND", "memory", 1);
  }

  static void setFactor(double factor) {
    GSettings* settings = g_settings_new("org.gnome.desktop.interface");
    g_settings_set_double(settings, "text-scaling-factor", factor);
    g_object_unref(settings);
  }

  orvix::testing::TemporaryFolder folder;
};

TEST_F(DesktopTextScaleTest, ReadsTheSettingAndFollowsItsChanges) {
  setFactor(1.25);
  EXPECT_EQ(DesktopTextScale::read(), 1.25);

  std::promise<double> announced;
  DesktopTextScale scale([&](double factor) { announced.set_value(factor); });
  ASSERT_TRUE(scale.followed());
  EXPECT_EQ(scale.factor(), 1.25);

  // Changed elsewhere in the process, as the desktop's settings daemon would: the object's own
  // thread hears it.
  setFactor(1.5);
  std::future<double> change = announced.get_future();
  ASSERT_EQ(change.wait_for(10s), std::future_status::ready);
  EXPECT_EQ(change.get(), 1.5);
  EXPECT_EQ(scale.factor(), 1.5);
}

TEST(DesktopTextScaleWithoutSchema, IsOneAndDoesNotAbort) {
  // A fresh program in which GIO finds no interface schema at all: g_settings_new() would abort.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const orvix::testing::TemporaryFolder empty;
  const auto withoutSchema = [&] {
    ::setenv("GSETTINGS_SCHEMA_DIR", empty.path().c_str(), 1);
    ::setenv("XDG_DATA_DIRS", empty.path().c_str(), 1);
    const DesktopTextScale scale;
    const bool ok = !DesktopTextScale::read() && !scale.followed() && scale.factor() == 1;
    std::exit(ok ? 0 : 1);
  };
  EXPECT_EXIT(withoutSchema(), ::testing::ExitedWithCode(0), "");
}

TEST(UsableTextScale, KeepsFactorsALayoutCanHold) {
  const struct {
    double given;
    double usable;
  } cases[] = {{1, 1},
               {1.5, 1.5},
               {0.5, 0.5},
               {0.2, 0.5},
               {3, 3},
               {7, 3},
               {0, 1},
               {-2, 1},
               {std::numeric_limits<double>::infinity(), 1},
               {std::numeric_limits<double>::quiet_NaN(), 1}};
  for (const auto& c : cases) EXPECT_EQ(usableTextScale(c.given), c.usable) << c.given;
}

}  // namespace
}  // namespace ui
