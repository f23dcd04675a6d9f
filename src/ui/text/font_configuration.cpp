#include "ui/text/font_configuration.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace ui {
namespace {

struct FontFolder {
  std::string_view path;
  std::vector<std::string_view> files;
};

// In fallback order. Debian 12's paths.
const std::array<FontFolder, 3>& fontFolders() {
  static const std::array<FontFolder, 3> folders{{
      {"/usr/share/fonts/opentype/inter",
       {"Inter-Regular.otf", "Inter-Thin.otf", "Inter-ExtraLight.otf", "Inter-Light.otf",
        "Inter-Medium.otf", "Inter-SemiBold.otf", "Inter-Bold.otf", "Inter-ExtraBold.otf",
        "Inter-Black.otf"}},
      {"/usr/share/fonts/truetype/dejavu", {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}},
      {"/usr/share/fonts/truetype/noto", {"NotoColorEmoji.ttf"}},
  }};
  return folders;
}

// Every family asked for is followed by the faces above in order, bound strongly so that the
// language pango derives from a script cannot reorder them; emoji runs (pango asks for the
// family "emoji") put the emoji face first, then the faces that draw symbols as text.
//
// Noto Color Emoji holds bitmaps of one size; fontconfig's own configuration scales such faces
// to the size asked for with a matrix, and the same rules are kept here so emoji draw at the size
// of their text.
constexpr std::string_view fallbackRules = R"(
  <match target="pattern">
    <test name="family"><string>emoji</string></test>
    <edit name="family" mode="prepend" binding="strong">
      <string>Noto Color Emoji</string><string>DejaVu Sans</string>
    </edit>
  </match>
  <match target="pattern">
    <edit name="family" mode="append_last" binding="strong">
      <string>Inter</string><string>DejaVu Sans</string><string>Noto Color Emoji</string>
    </edit>
  </match>
  <match target="font">
    <test name="outline" compare="eq"><bool>false</bool></test>
    <edit name="pixelsizefixupfactor" mode="assign">
      <divide><name target="pattern">pixelsize</name><name target="font">pixelsize</name></divide>
    </edit>
  </match>
  <match target="font">
    <test name="outline" compare="eq"><bool>false</bool></test>
    <test name="pixelsizefixupfactor" compare="not_eq"><double>1.0</double></test>
    <edit name="matrix" mode="assign">
      <times>
        <name>matrix</name>
        <matrix>
          <name>pixelsizefixupfactor</name><double>0</double>
          <double>0</double><name>pixelsizefixupfactor</name>
        </matrix>
      </times>
    </edit>
    <edit name="size" mode="assign">
      <divide><name>size</name><name>pixelsizefixupfactor</name></divide>
    </edit>
  </match>
)";

std::string configurationText() {
  std::string text = "<?xml version=\"1.0\"?>\n<fontconfig>\n";
  for (const FontFolder& folder : fontFolders()) {
    text += "  <dir>";
    text += folder.path;
    text += "</dir>\n";
  }
  // The caches fc-cache writes when a font package is installed, then the user's.
  text += "  <cachedir>/var/cache/fontconfig</cachedir>\n";
  text += "  <cachedir prefix=\"xdg\">fontconfig</cachedir>\n";
  text += "  <selectfont>\n    <acceptfont>\n";
  for (const std::string& file : toolkitFontFiles()) {
    text += "      <glob>" + file + "</glob>\n";
  }
  text += "    </acceptfont>\n    <rejectfont><glob>*</glob></rejectfont>\n  </selectfont>\n";
  text += fallbackRules;
  text += "</fontconfig>\n";
  return text;
}

bool offersSystemFace(FcConfig* config) {
  const std::string regular = toolkitFontFiles().front();
  const std::vector<std::string> files = fontFilesOf(config);
  return std::binary_search(files.begin(), files.end(), regular);
}

FcConfig* buildConfiguration() {
  FcConfig* config = FcConfigCreate();
  if (config == nullptr) return nullptr;
  const std::string text = configurationText();
  if (!FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(text.c_str()),
                                      FcTrue) ||
      !FcConfigBuildFonts(config) || !offersSystemFace(config)) {
    FcConfigDestroy(config);
    return nullptr;
  }
  return config;
}

}  // namespace

const std::vector<std::string>& toolkitFontFiles() {
  static const std::vector<std::string> files = [] {
    std::vector<std::string> paths;
    for (const FontFolder& folder : fontFolders()) {
      for (std::string_view file : folder.files) {
        paths.push_back(std::string(folder.path) + "/" + std::string(file));
      }
    }
    return paths;
  }();
  return files;
}

FcConfig* toolkitFontConfiguration() {
  static FcConfig* const config = buildConfiguration();
  return config;
}

std::vector<std::string> fontFilesOf(FcConfig* config) {
  std::vector<std::string> files;
  for (FcSetName set : {FcSetSystem, FcSetApplication}) {
    const FcFontSet* fonts = FcConfigGetFonts(config, set);
    if (fonts == nullptr) continue;
    for (int i = 0; i < fonts->nfont; ++i) {
      FcChar8* file = nullptr;
      if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) == FcResultMatch) {
        files.emplace_back(reinterpret_cast<const char*>(file));
      }
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace ui
