#include "preview_steps.h"

#include <chrono>

#include "ui/runtime/tree_json.h"

namespace {

std::string topLayerName(ui::TestDriver& driver) {
  return ui::layerKindName(driver.topLayer().kind);
}

std::optional<std::string> tap(ui::TestDriver& driver, const PreviewStep& step) {
  if (driver.tap(step.target, step.nth)) return std::nullopt;
  const size_t found = driver.findAll(step.target).size();
  if (found == 0) {
    return "nothing on the top layer (" + topLayerName(driver) + ") reads \"" + step.target + "\"";
  }
  return "the top layer (" + topLayerName(driver) + ") has only " + std::to_string(found) +
         " element" + (found == 1 ? "" : "s") + " reading \"" + step.target + "\"";
}

std::optional<std::string> dismiss(ui::TestDriver& driver) {
  const ui::TreeLayer top = driver.topLayer();
  if (driver.dismiss()) return std::nullopt;
  if (top.kind == ui::Layer::Kind::content) return "nothing is presented";
  if (top.interactiveDismissDisabled) return "the sheet refuses interactive dismissal";
  return "the " + std::string(ui::layerKindName(top.kind)) + " did not close";
}

}  // namespace

std::optional<std::string> runPreviewStep(ui::TestDriver& driver, const PreviewStep& step) {
  switch (step.kind) {
    case PreviewStep::Kind::tap:
      return tap(driver, step);
    case PreviewStep::Kind::type:
      if (driver.type(step.target, step.text)) return std::nullopt;
      return "no field on the top layer (" + topLayerName(driver) + ") has the placeholder \"" +
             step.target + "\"";
    case PreviewStep::Kind::dismiss:
      return dismiss(driver);
    case PreviewStep::Kind::key:
      // Checked when the command was read; a key press itself cannot fail.
      if (driver.key(step.target)) return std::nullopt;
      return "\"" + step.target + "\" is not a key";
    case PreviewStep::Kind::wait:
      driver.host().advance(std::chrono::milliseconds(step.milliseconds));
      return std::nullopt;
    case PreviewStep::Kind::settle:
      if (driver.settle(std::chrono::seconds(10))) return std::nullopt;
      return "background work or tasks were still running after 10 s";
  }
  return "unknown step";
}
