#include "ui/runtime/tree_json.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>

#include "ui/text/valid_utf8.h"

namespace ui {
namespace {

using Json = nlohmann::ordered_json;

// Frames to a thousandth of a point keep dumps stable across floating-point noise.
double tidy(double v) {
  return std::round(v * 1000) / 1000;
}

Json frameJson(const Rect& r) {
  return Json::array({tidy(r.x()), tidy(r.y()), tidy(r.width()), tidy(r.height())});
}

std::string paintText(const Paint& paint) {
  if (const auto* color = std::get_if<Color>(&paint)) return color->hex();
  const auto& gradient = std::get<LinearGradient>(paint);
  std::string text = "gradient(";
  for (size_t i = 0; i < gradient.colors.size(); ++i) {
    if (i > 0) text += ",";
    text += gradient.colors[i].hex();
  }
  return text + ")";
}

Json gradientJson(const LinearGradient& gradient) {
  Json stops = Json::array();
  for (const Color& c : gradient.colors) stops.push_back(c.hex());
  return {{"colors", stops},
          {"start", Json::array({gradient.start.x, gradient.start.y})},
          {"end", Json::array({gradient.end.x, gradient.end.y})}};
}

const char* detentName(SheetDetent detent) {
  return detent == SheetDetent::medium ? "medium" : "large";
}

Json nodeJson(const TreeNode& node) {
  Json j;
  j["kind"] = node.kind;
  j["frame"] = frameJson(node.frame);
  if (node.text) j["text"] = *node.text;
  if (node.icon) j["icon"] = *node.icon;
  if (node.font) {
    j["font"] = {{"size", node.font->size}, {"weight", static_cast<int>(node.font->weight)}};
  }
  if (node.color) j["color"] = node.color->hex();
  auto addPaint = [&](const char* key, const std::optional<Paint>& paint) {
    if (!paint) return;
    if (const auto* color = std::get_if<Color>(&*paint)) {
      j[key] = color->hex();
    } else {
      j[key] = "gradient";
      j["gradient"] = gradientJson(std::get<LinearGradient>(*paint));
    }
  };
  addPaint("fill", node.fill);
  addPaint("stroke", node.stroke);
  if (node.lineWidth) j["lineWidth"] = *node.lineWidth;
  if (node.shape) {
    switch (node.shape->kind) {
      case ShapeOutline::Kind::rectangle:
        j["shape"] = "rectangle";
        break;
      case ShapeOutline::Kind::roundedRectangle:
        j["shape"] = "roundedRectangle";
        j["radius"] = node.shape->cornerRadius;
        j["cornerStyle"] = node.shape->style == CornerStyle::continuous ? "continuous" : "circular";
        break;
      case ShapeOutline::Kind::capsule:
        j["shape"] = "capsule";
        j["cornerStyle"] = "continuous";
        break;
    }
  }
  if (node.placeholder) j["placeholder"] = *node.placeholder;
  if (node.keyboard) j["keyboard"] = *node.keyboard;
  if (node.accessibilityLabel) j["accessibilityLabel"] = *node.accessibilityLabel;
  if (node.role) j["role"] = *node.role;
  if (node.checked) j["checked"] = *node.checked;
  if (node.selected) j["selected"] = *node.selected;
  if (node.url) j["url"] = *node.url;
  if (node.lineLimit) j["lineLimit"] = *node.lineLimit;
  if (node.truncated) j["truncated"] = true;
  if (node.focused) j["focused"] = true;
  if (node.privacySensitive) j["privacySensitive"] = true;
  return j;
}

}  // namespace

const char* layerKindName(Layer::Kind kind) {
  switch (kind) {
    case Layer::Kind::content:
      return "content";
    case Layer::Kind::sheet:
      return "sheet";
    case Layer::Kind::share:
      return "share";
    case Layer::Kind::alert:
      return "alert";
  }
  return "content";
}

std::string treeJson(const std::vector<TreeLayer>& layers, Size size, double scale,
                     ColorScheme scheme) {
  Json root;
  root["size"] = Json::array({size.width, size.height});
  root["scale"] = scale;
  root["colorScheme"] = scheme == ColorScheme::dark ? "dark" : "light";
  Json out = Json::array();
  for (const TreeLayer& layer : layers) {
    Json l;
    l["kind"] = layerKindName(layer.kind);
    l["frame"] = frameJson(layer.frame);
    if (layer.kind == Layer::Kind::sheet) {
      Json detents = Json::array();
      for (SheetDetent d : layer.detents) detents.push_back(detentName(d));
      l["detents"] = detents;
      l["detent"] = detentName(layer.detent);
      l["interactiveDismissDisabled"] = layer.interactiveDismissDisabled;
    }
    if (layer.kind == Layer::Kind::alert) {
      l["title"] = layer.alert.title;
      l["message"] = layer.alert.message;
      l["buttons"] = Json::array({layer.alert.button});
    }
    if (layer.kind == Layer::Kind::share) l["url"] = layer.url;
    // Only a layer in motion says how it is composited, so trees at rest read as they always have.
    if (layer.opacity != 1) l["opacity"] = layer.opacity;
    if (layer.scale != 1) l["scale"] = layer.scale;
    if (layer.leaving) l["leaving"] = true;
    Json nodes = Json::array();
    for (const TreeNode& node : layer.nodes) nodes.push_back(nodeJson(node));
    l["nodes"] = nodes;
    out.push_back(l);
  }
  root["layers"] = out;
  // Texts come from people (typed, pasted) and servers, so they may hold bytes that are not UTF-8:
  // those are written as U+FFFD instead of failing the whole tree.
  return root.dump(1, ' ', false, Json::error_handler_t::replace);
}

std::string treeText(const std::vector<TreeLayer>& layers) {
  std::ostringstream text;
  // Written as drawn: bytes that are not UTF-8 become U+FFFD, so the text is always valid UTF-8.
  auto quoted = [](const std::string& value) {
    std::string text(1, '"');
    text += validUtf8(value);
    text += '"';
    return text;
  };
  auto number = [](double v) {
    std::ostringstream s;
    s << tidy(v);
    return s.str();
  };
  for (const TreeLayer& layer : layers) {
    text << layerKindName(layer.kind) << "\n";
    for (const TreeNode& node : layer.nodes) {
      text << "  " << node.kind << " [" << number(node.frame.x()) << " " << number(node.frame.y())
           << " " << number(node.frame.width()) << " " << number(node.frame.height()) << "]";
      if (node.text) text << " " << quoted(*node.text);
      if (node.icon) text << " icon=" << validUtf8(*node.icon);
      if (node.font) {
        text << " font=" << number(node.font->size) << "/" << static_cast<int>(node.font->weight);
      }
      if (node.color) text << " color=" << node.color->hex();
      if (node.fill) text << " fill=" << paintText(*node.fill);
      if (node.stroke) text << " stroke=" << paintText(*node.stroke) << "@" << *node.lineWidth;
      if (node.shape && node.shape->kind == ShapeOutline::Kind::roundedRectangle) {
        text << " radius=" << number(node.shape->cornerRadius)
             << (node.shape->style == CornerStyle::continuous ? "/continuous" : "/circular");
      }
      if (node.shape && node.shape->kind == ShapeOutline::Kind::capsule) text << " capsule";
      if (node.placeholder) text << " placeholder=" << quoted(*node.placeholder);
      if (node.keyboard) text << " keyboard=" << *node.keyboard;
      if (node.accessibilityLabel) text << " label=" << quoted(*node.accessibilityLabel);
      if (node.role) text << " role=" << *node.role;
      if (node.checked) text << (*node.checked ? " checked" : " unchecked");
      if (node.selected) text << (*node.selected ? " selected" : " unselected");
      if (node.url) text << " url=" << validUtf8(*node.url);
      if (node.truncated) text << " truncated";
      if (node.focused) text << " focused";
      text << "\n";
    }
  }
  return text.str();
}

}  // namespace ui
