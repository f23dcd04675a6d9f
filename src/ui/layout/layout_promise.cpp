#include "ui/layout/layout_promise.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <typeinfo>
#include <vector>

#include "ui/layout/element.h"

namespace ui {
namespace {

// Sums of a few dozen lengths stay far closer than this to the exact value.
constexpr double placementTolerance = 1.0 / 1024;

std::string length(std::optional<double> value) {
  if (!value) return "unspecified";
  std::ostringstream out;
  out << *value;
  return out.str();
}

std::string describe(const Rect& rect) {
  std::ostringstream out;
  out << "(" << rect.x() << ", " << rect.y() << ") " << rect.width() << " x " << rect.height();
  return out.str();
}

[[noreturn]] void broken(const Element& element, const std::string& what) {
  std::fprintf(stderr, "layout promise broken at %s:\n%s\n", treePath(element).c_str(),
               what.c_str());
  std::fflush(stderr);
  std::abort();
}

void verifyOffered(const Element& element, const char* axis, std::optional<double> value) {
  if (!value || *value >= 0) return;  // NaN fails the comparison too
  broken(element, std::string("offered a ") + axis + " of " + length(value) +
                      "; a parent offers a length of at least 0, infinity, or nothing (the ideal "
                      "size)");
}

void verifyChosen(const Element& element, const char* axis, std::optional<double> offered,
                  double chosen) {
  if (chosen >= 0 && (std::isfinite(chosen) || (offered && std::isinf(*offered)))) return;
  broken(element, std::string("chose a ") + axis + " of " + length(chosen) + " when offered " +
                      length(offered) +
                      "; a view chooses a length of at least 0, finite unless it was offered "
                      "infinity");
}

bool inside(const Rect& inner, const Rect& outer) {
  return inner.minX() >= outer.minX() - placementTolerance &&
         inner.minY() >= outer.minY() - placementTolerance &&
         inner.maxX() <= outer.maxX() + placementTolerance &&
         inner.maxY() <= outer.maxY() + placementTolerance;
}

}  // namespace

std::string Element::debugName() const {
  // The class name without its namespaces and its "Element" suffix: "ui::ButtonElement" reads
  // "Button". Kinds with more to say override this.
  int status = 0;
  const std::unique_ptr<char, decltype(&std::free)> demangled(
      abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status), &std::free);
  std::string name = status == 0 && demangled ? demangled.get() : typeid(*this).name();
  if (const size_t colons = name.rfind("::"); colons != std::string::npos) {
    name.erase(0, colons + 2);
  }
  constexpr std::string_view suffix = "Element";
  if (name.size() > suffix.size() && name.ends_with(suffix))
    name.resize(name.size() - suffix.size());
  return name;
}

std::string treePath(const Element& element) {
  std::vector<const Element*> chain;
  for (const Element* e = &element; e != nullptr; e = e->parent()) chain.push_back(e);
  std::string path;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!path.empty()) path += " > ";
    path += (*it)->debugName();
  }
  return path;
}

void verifyProposal(const Element& element, Proposal proposal) {
  verifyOffered(element, "width", proposal.width);
  verifyOffered(element, "height", proposal.height);
}

void verifyAnswer(const Element& element, Proposal proposal, Size size) {
  verifyChosen(element, "width", proposal.width, size.width);
  verifyChosen(element, "height", proposal.height, size.height);
}

void verifyPlacement(const Element& element) {
  const Rect& frame = element.frame();
  if (std::isfinite(frame.x()) && std::isfinite(frame.y()) && std::isfinite(frame.width()) &&
      std::isfinite(frame.height())) {
    return;
  }
  broken(element, "placed at " + describe(frame) +
                      "; a placed frame is finite (a parent never keeps an answer to infinity)");
}

void verifyChildrenInside(const Element& element) {
  for (const ElementPtr& child : element.children()) {
    if (child->isEmpty() || inside(child->frame(), element.frame())) continue;
    broken(*child, "placed at " + describe(child->frame()) + ", outside " +
                       describe(element.frame()) + ", the frame of its parent " +
                       element.debugName() + ", which keeps its children inside");
  }
}

}  // namespace ui
