// orvix-icon-outlines: turns icons of the pinned icon set into outline data that the ui toolkit
// draws with cairo alone, so the program needs no SVG library at run time.
//
//   orvix-icon-outlines OUTPUT.cpp ASSETS-FOLDER FILE...
//
// FILE names an icon below the assets folder without ".svg" ("fill/house-fill"). Each document is
// drawn by librsvg into a cairo script surface, and the paths and fills it records become the
// outline, so the SVG is read by the same library that drew the icons before. Anything else in
// the recording (a stroke, a gradient, a clip, a transparency group) stops the build with a
// message naming the icon rather than drawing it wrongly. OUTPUT is replaced only when complete.

#include <cairo-script.h>
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Drawn this many times larger than its view box, so that cairo's 1/256 device unit rounding of
// the recorded coordinates is far below anything a pixel can show.
constexpr double oversampling = 64;

struct Outline {
  std::string file;
  double viewBoxWidth = 0;
  double viewBoxHeight = 0;
  std::vector<std::string> verbs;
  std::vector<double> points;
};

struct ObjectRelease {
  void operator()(void* object) const { g_object_unref(object); }
};
struct SurfaceRelease {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct DeviceRelease {
  void operator()(cairo_device_t* device) const { cairo_device_destroy(device); }
};
struct ContextRelease {
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};

cairo_status_t appendToString(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// The cairo script librsvg's drawing of `svg` records, and the document's view box.
std::string recordedScript(const std::filesystem::path& svg, Outline& outline) {
  GError* error = nullptr;
  const std::unique_ptr<RsvgHandle, ObjectRelease> handle(
      rsvg_handle_new_from_file(svg.c_str(), &error));
  if (!handle) {
    const std::string message = error ? error->message : "unknown error";
    if (error) g_error_free(error);
    throw std::runtime_error("cannot read " + svg.string() + ": " + message);
  }
  gboolean hasViewBox = FALSE;
  RsvgRectangle viewBox{};
  rsvg_handle_get_intrinsic_dimensions(handle.get(), nullptr, nullptr, nullptr, nullptr,
                                       &hasViewBox, &viewBox);
  if (!hasViewBox || !(viewBox.width > 0) || !(viewBox.height > 0)) {
    throw std::runtime_error(svg.string() + " has no view box");
  }
  outline.viewBoxWidth = viewBox.width;
  outline.viewBoxHeight = viewBox.height;

  std::string script;
  {
    const std::unique_ptr<cairo_device_t, DeviceRelease> device(
        cairo_script_create_for_stream(appendToString, &script));
    const std::unique_ptr<cairo_surface_t, SurfaceRelease> surface(cairo_script_surface_create(
        device.get(), CAIRO_CONTENT_ALPHA, viewBox.width, viewBox.height));
    const std::unique_ptr<cairo_t, ContextRelease> cr(cairo_create(surface.get()));
    const RsvgRectangle viewport{0, 0, viewBox.width * oversampling, viewBox.height * oversampling};
    if (!rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &error)) {
      const std::string message = error ? error->message : "unknown error";
      if (error) g_error_free(error);
      throw std::runtime_error("cannot draw " + svg.string() + ": " + message);
    }
    cairo_surface_finish(surface.get());
    cairo_device_finish(device.get());
  }
  return script;
}

bool isNumber(const std::string& token, double& value) {
  std::istringstream in(token);
  in.imbue(std::locale::classic());
  return static_cast<bool>(in >> value) && in.peek() == std::char_traits<char>::eof();
}

// Reads the recorded path operators into `outline`. cairo writes device coordinates, which the
// oversampled viewport makes view box units times `oversampling`.
void readScript(const std::string& script, Outline& outline) {
  std::istringstream tokens(script);
  std::string token;
  // The header describes the surface; drawing starts after "context".
  while (tokens >> token && token != "context") {
  }
  std::vector<double> operands;
  std::vector<std::string> pathVerbs;
  std::vector<double> pathPoints;
  std::string fillRule = "fillNonZero";
  int fills = 0;
  const auto point = [&](std::size_t pairs, const char* verb) {
    if (operands.size() != pairs * 2) {
      throw std::runtime_error(std::string("'") + verb + "' with " +
                               std::to_string(operands.size()) + " numbers");
    }
    for (const double value : operands) pathPoints.push_back(value / oversampling);
    pathVerbs.emplace_back(verb);
    operands.clear();
  };
  while (tokens >> token) {
    double value = 0;
    if (isNumber(token, value)) {
      operands.push_back(value);
    } else if (token == "n") {
      pathVerbs.clear();
      pathPoints.clear();
    } else if (token == "m") {
      point(1, "moveTo");
    } else if (token == "l") {
      point(1, "lineTo");
    } else if (token == "c") {
      point(3, "curveTo");
    } else if (token == "h") {
      pathVerbs.emplace_back("close");
    } else if (token == "//EVEN_ODD" || token == "//WINDING") {
      fillRule = token == "//EVEN_ODD" ? "fillEvenOdd" : "fillNonZero";
      if (!(tokens >> token) || token != "set-fill-rule") {
        throw std::runtime_error("a fill rule not followed by set-fill-rule");
      }
    } else if (token == "fill" || token == "fill+") {
      // fill+ keeps the path, so whatever is added next is drawn with it again, as cairo would.
      outline.verbs.insert(outline.verbs.end(), pathVerbs.begin(), pathVerbs.end());
      outline.points.insert(outline.points.end(), pathPoints.begin(), pathPoints.end());
      outline.verbs.push_back(fillRule);
      ++fills;
      if (token == "fill") {
        pathVerbs.clear();
        pathPoints.clear();
      }
    } else if (token == "pop" && !(tokens >> token)) {
      break;  // the context ends with the recording
    } else {
      throw std::runtime_error("the drawing uses '" + token + "', which icon outlines cannot hold");
    }
    if (!operands.empty() && !isNumber(token, value)) {
      throw std::runtime_error("stray numbers before '" + token + "'");
    }
  }
  if (fills == 0) throw std::runtime_error("the drawing fills nothing");
}

std::string identifier(std::size_t index) {
  return "outline" + std::to_string(index);
}

void writeSource(std::ostream& out, const std::vector<Outline>& outlines) {
  out << "// Written by orvix-icon-outlines from the pinned icon set when the program is built.\n"
         "\n#include \"ui/icon/icon_outline.h\"\n\nnamespace ui {\nnamespace {\n\n"
         "using enum OutlineVerb;\n";
  char number[64];
  for (std::size_t i = 0; i < outlines.size(); ++i) {
    const Outline& outline = outlines[i];
    out << "\n// " << outline.file << "\nconstexpr OutlineVerb " << identifier(i) << "Verbs[] = {";
    for (std::size_t v = 0; v < outline.verbs.size(); ++v) {
      out << (v % 8 == 0 ? "\n    " : " ") << outline.verbs[v] << ",";
    }
    out << "\n};\nconstexpr double " << identifier(i) << "Points[] = {";
    for (std::size_t p = 0; p < outline.points.size(); ++p) {
      std::snprintf(number, sizeof number, "%.9g", outline.points[p]);
      out << (p % 8 == 0 ? "\n    " : " ") << number << ",";
    }
    out << "\n};\n";
  }
  out << "\nconstexpr IconOutline outlines[] = {\n";
  for (std::size_t i = 0; i < outlines.size(); ++i) {
    const Outline& outline = outlines[i];
    std::snprintf(number, sizeof number, "%.9g, %.9g", outline.viewBoxWidth, outline.viewBoxHeight);
    out << "    {\"" << outline.file << "\", " << number << ", " << identifier(i) << "Verbs, "
        << identifier(i) << "Points},\n";
  }
  out << "};\n\n}  // namespace\n\nstd::span<const IconOutline> builtInIconOutlines() {\n"
         "  return outlines;\n}\n\n}  // namespace ui\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: orvix-icon-outlines OUTPUT.cpp ASSETS-FOLDER FILE...\n";
    return 2;
  }
  const std::filesystem::path output = argv[1];
  const std::filesystem::path assets = argv[2];
  std::vector<Outline> outlines;
  for (int i = 3; i < argc; ++i) {
    Outline outline{.file = argv[i]};
    if (outline.file.find_first_of("\"\\\n") != std::string::npos) {
      std::cerr << "orvix-icon-outlines: unusable icon name: " << outline.file << "\n";
      return 1;
    }
    try {
      readScript(recordedScript(assets / (outline.file + ".svg"), outline), outline);
    } catch (const std::exception& error) {
      std::cerr << "orvix-icon-outlines: " << outline.file << ": " << error.what() << "\n";
      return 1;
    }
    outlines.push_back(std::move(outline));
  }
  const std::filesystem::path partial = output.string() + ".partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    writeSource(out, outlines);
    out.close();
    if (!out) {
      std::cerr << "orvix-icon-outlines: cannot write " << partial << "\n";
      return 1;
    }
  }
  std::error_code error;
  std::filesystem::rename(partial, output, error);
  if (error) {
    std::cerr << "orvix-icon-outlines: cannot write " << output << ": " << error.message() << "\n";
    return 1;
  }
  return 0;
}
