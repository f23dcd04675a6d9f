// Installs the build into a temporary DESTDIR with `cmake --install`, as a package build does,
// and runs what was installed: it must draw from the data installed beside it and from nothing
// else, wherever the tree is moved to.

#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/file_reading.h"
#include "support/temporary_folder.h"

namespace orvix {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr double scale = 2;

// The installed tree, made once for the suite: installing is the slow part.
class InstallTree : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    destination_ = std::make_unique<testing::TemporaryFolder>();
    install_ = testing::runProgram(ORVIX_CMAKE_COMMAND,
                                   {"--install", ORVIX_BINARY_DIR, "--prefix", "/usr"}, {},
                                   {{"DESTDIR", destination_->path().string()}});
  }
  static void TearDownTestSuite() { destination_.reset(); }

  void SetUp() override { ASSERT_EQ(install_.status, 0) << install_.out << install_.err; }

  static fs::path root() { return destination_->path(); }
  static fs::path usr() { return root() / "usr"; }

  // Runs the installed orvix-preview on Home past the beta notice, headless and with no
  // override of the icon folder, and returns the tree it wrote (the PNG beside it).
  static json renderHome(const fs::path& prefix, const fs::path& output) {
    const testing::ProgramRun run = testing::runProgram(
        prefix / "bin" / "orvix-preview",
        {"--scale", "2", "--step", "tap:Acknowledge beta notice", "--png",
         (output / "home.png").string(), "--tree", (output / "home.json").string()},
        [] {
          auto removed = testing::displayVariables();
          // The step names an English text: the developer's own language stays out.
          removed.insert({"UI_ICON_ASSETS", "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"});
          return removed;
        }(),
        {{"TMPDIR", output.string()}});
    EXPECT_EQ(run.status, 0) << run.err;
    return json::parse(testing::readFile(output / "home.json"));
  }

  // The texts of the tree the installed orvix-preview below `prefix` writes with LANGUAGE set to
  // `language` and no locale, on its first frame (the legal gate).
  static std::vector<std::string> gateTextsIn(const fs::path& prefix, const std::string& language,
                                              const fs::path& output) {
    const testing::ProgramRun run = testing::runProgram(
        prefix / "bin" / "orvix-preview", {"--tree", (output / "gate.json").string()},
        [] {
          auto removed = testing::displayVariables();
          removed.insert({"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"});
          return removed;
        }(),
        {{"TMPDIR", output.string()}, {"LANGUAGE", language}});
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<std::string> texts;
    const json tree = json::parse(testing::readFile(output / "gate.json"));
    for (const json& layer : tree.at("layers")) {
      for (const json& node : layer.at("nodes")) {
        if (node.contains("text")) texts.push_back(node.at("text").get<std::string>());
      }
    }
    return texts;
  }

  static inline std::unique_ptr<testing::TemporaryFolder> destination_;
  static inline testing::ProgramRun install_;
};

// How many pixels inside the Home tab's icon differ clearly from the icon frame's corner, which
// shows the tab's background: an icon drawn there inks a good part of its frame.
int inkedIconPixels(const fs::path& png, const json& tree) {
  json frame;
  for (const json& node : tree.at("layers").at(0).at("nodes")) {
    if (node.value("icon", "") == "house.fill") frame = node.at("frame");
  }
  EXPECT_FALSE(frame.is_null()) << "no house.fill icon in the tree";
  if (frame.is_null()) return -1;
  cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
  EXPECT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS) << png;
  const int stride = cairo_image_surface_get_stride(image);
  const unsigned char* data = cairo_image_surface_get_data(image);
  const auto pixel = [&](int x, int y) {
    return *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
  };
  const int left = static_cast<int>(frame[0].get<double>() * scale);
  const int top = static_cast<int>(frame[1].get<double>() * scale);
  const int right = static_cast<int>((frame[0].get<double>() + frame[2].get<double>()) * scale);
  const int bottom = static_cast<int>((frame[1].get<double>() + frame[3].get<double>()) * scale);
  const uint32_t background = pixel(left, top);
  int inked = 0;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      const uint32_t p = pixel(x, y);
      int difference = 0;
      for (int shift = 0; shift < 24; shift += 8) {
        difference += std::abs(static_cast<int>((p >> shift) & 0xff) -
                               static_cast<int>((background >> shift) & 0xff));
      }
      if (difference > 96) ++inked;
    }
  }
  cairo_surface_destroy(image);
  return inked;
}

TEST_F(InstallTree, LaysOutProgramsDataAndDesktopFilesUnderThePrefix) {
  for (const char* file :
       {"bin/orvix", "bin/orvix-preview", "share/applications/" ORVIX_APP_ID ".desktop",
        "share/metainfo/" ORVIX_APP_ID ".metainfo.xml",
        "share/icons/hicolor/scalable/apps/" ORVIX_APP_ID ".svg",
        "share/icons/hicolor/256x256/apps/" ORVIX_APP_ID ".png", "share/doc/orvix/copyright",
        "share/doc/orvix/changelog.gz", "share/man/man1/orvix.1.gz",
        "share/man/man1/orvix-preview.1.gz", "share/doc/orvix-preview/copyright",
        "share/doc/orvix-preview/changelog.gz"}) {
    EXPECT_TRUE(fs::is_regular_file(usr() / file)) << file;
  }
  EXPECT_EQ(::access((usr() / "bin/orvix").c_str(), X_OK), 0);

  // The application icon is the program's own drawing of the brand mark: vectors in the SVG
  // (no embedded bitmap), a 256 x 256 PNG.
  const std::string svg =
      testing::readFile(usr() / "share/icons/hicolor/scalable/apps/" ORVIX_APP_ID ".svg");
  EXPECT_NE(svg.find("<linearGradient"), std::string::npos);
  EXPECT_NE(svg.find("<path"), std::string::npos);
  EXPECT_EQ(svg.find("<image"), std::string::npos);
  const auto png =
      testing::pngSize(usr() / "share/icons/hicolor/256x256/apps/" ORVIX_APP_ID ".png");
  ASSERT_TRUE(png);
  EXPECT_EQ((*png)[0], 256u);
  EXPECT_EQ((*png)[1], 256u);

  // The icon set's licence travels with the programs that carry its outlines.
  const std::string copyright = testing::readFile(usr() / "share/doc/orvix/copyright");
  EXPECT_NE(copyright.find("License: MIT"), std::string::npos);
  EXPECT_NE(copyright.find("Phosphor Icons"), std::string::npos);
  EXPECT_NE(copyright.find("LicenseRef-proprietary"), std::string::npos);

  // Nothing of the build or source tree is written into the programs.
  const std::string program = testing::readFile(usr() / "bin/orvix-preview");
  EXPECT_EQ(program.find(ORVIX_ICON_ASSETS), std::string::npos);
  EXPECT_EQ(program.find(std::string(ORVIX_BINARY_DIR) + "/share"), std::string::npos);
}

// The app's package holds the app and what it reads; orvix-preview and its manual page are the
// preview package's alone.
TEST(InstallComponents, TheAppLeavesThePreviewToolToItsOwnPackage) {
  const struct {
    std::string component;
    std::vector<std::string> present;
    std::vector<std::string> absent;
  } cases[] = {
      {"orvix",
       {"bin/orvix", "share/man/man1/orvix.1.gz", "share/doc/orvix/copyright",
        "share/doc/orvix/changelog.gz", "share/applications/" ORVIX_APP_ID ".desktop"},
       {"bin/orvix-preview", "share/man/man1/orvix-preview.1.gz", "share/doc/orvix-preview"}},
      {"preview",
       {"bin/orvix-preview", "share/man/man1/orvix-preview.1.gz",
        "share/doc/orvix-preview/copyright", "share/doc/orvix-preview/changelog.gz"},
       {"bin/orvix", "share/man/man1/orvix.1.gz", "share/applications"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.component);
    const testing::TemporaryFolder destination;
    const testing::ProgramRun install = testing::runProgram(
        ORVIX_CMAKE_COMMAND,
        {"--install", ORVIX_BINARY_DIR, "--prefix", "/usr", "--component", c.component}, {},
        {{"DESTDIR", destination.path().string()}});
    ASSERT_EQ(install.status, 0) << install.out << install.err;
    for (const std::string& file : c.present) {
      EXPECT_TRUE(fs::exists(destination.path() / "usr" / file)) << file;
    }
    for (const std::string& file : c.absent) {
      EXPECT_FALSE(fs::exists(destination.path() / "usr" / file)) << file;
    }
  }
}

TEST_F(InstallTree, InstalledPreviewDrawsIconsWhereverItsPrefixMoves) {
  const testing::TemporaryFolder output;
  const json tree = renderHome(usr(), output.path());
  EXPECT_GT(inkedIconPixels(output.path() / "home.png", tree), 100) << "the Home tab's icon";

  // Moved elsewhere, the tree still finds its data beside its programs.
  const testing::TemporaryFolder elsewhere;
  fs::rename(usr(), elsewhere.path() / "opt");
  const json moved = renderHome(elsewhere.path() / "opt", output.path());
  EXPECT_GT(inkedIconPixels(output.path() / "home.png", moved), 100) << "after moving the tree";

  // The symbols are built into the programs: no icon files are installed to be read.
  EXPECT_FALSE(fs::exists(elsewhere.path() / "opt/share/orvix/icons"));
  fs::rename(elsewhere.path() / "opt", usr());
}

TEST_F(InstallTree, InstalledProgramsSpeakGermanFromTheCatalogueInstalledBesideThem) {
  EXPECT_TRUE(fs::is_regular_file(usr() / "share/locale/de/LC_MESSAGES/orvix.mo"));
  const auto showsGerman = [](const std::vector<std::string>& texts) {
    return std::find(texts.begin(), texts.end(), "Rechtliches und Risiken") != texts.end();
  };
  const testing::TemporaryFolder output;
  EXPECT_TRUE(showsGerman(gateTextsIn(usr(), "de", output.path())));

  // Moved elsewhere, the tree still finds its catalogues beside its programs, and nothing else.
  const testing::TemporaryFolder elsewhere;
  fs::rename(usr(), elsewhere.path() / "opt");
  EXPECT_TRUE(showsGerman(gateTextsIn(elsewhere.path() / "opt", "de", output.path())))
      << "after moving the tree";
  fs::rename(elsewhere.path() / "opt/share/locale", elsewhere.path() / "locale");
  EXPECT_FALSE(showsGerman(gateTextsIn(elsewhere.path() / "opt", "de", output.path())))
      << "without the installed catalogues";
  fs::rename(elsewhere.path() / "locale", elsewhere.path() / "opt/share/locale");
  fs::rename(elsewhere.path() / "opt", usr());
}

// The validators are Debian packages that a developer machine may lack; scripts/setup installs
// them, so the suite run by scripts/test always checks.
bool onPath(const std::string& program) {
  return testing::runProgram("/bin/sh", {"-c", "command -v " + program}).status == 0;
}

TEST_F(InstallTree, DesktopEntryAndMetadataPassTheirValidators) {
  if (!onPath("desktop-file-validate") || !onPath("appstreamcli")) {
    GTEST_SKIP() << "desktop-file-validate or appstreamcli is not installed";
  }
  const testing::ProgramRun desktop = testing::runProgram(
      "/usr/bin/desktop-file-validate", {(usr() / "share/applications/" ORVIX_APP_ID ".desktop")});
  EXPECT_EQ(desktop.status, 0) << desktop.out << desktop.err;
  EXPECT_EQ(desktop.out + desktop.err, "") << "not even a hint";

  const testing::ProgramRun metadata = testing::runProgram(
      "/usr/bin/appstreamcli",
      {"validate", "--no-net", (usr() / "share/metainfo/" ORVIX_APP_ID ".metainfo.xml")});
  EXPECT_EQ(metadata.status, 0) << metadata.out << metadata.err;

  const std::string entry =
      testing::readFile(usr() / "share/applications/" ORVIX_APP_ID ".desktop");
  EXPECT_NE(entry.find("\nIcon=" ORVIX_APP_ID "\n"), std::string::npos);
  EXPECT_NE(entry.find("\nStartupWMClass=" ORVIX_APP_ID "\n"), std::string::npos);
  EXPECT_NE(entry.find("\nExec=orvix\n"), std::string::npos);
  const std::string info =
      testing::readFile(usr() / "share/metainfo/" ORVIX_APP_ID ".metainfo.xml");
  EXPECT_NE(info.find("<screenshot type=\"default\">"), std::string::npos);
  EXPECT_NE(info.find("<project_license>LicenseRef-proprietary</project_license>"),
            std::string::npos);
}

}  // namespace
}  // namespace orvix
