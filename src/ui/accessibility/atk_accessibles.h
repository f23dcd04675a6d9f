#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ui/accessibility/accessible_model.h"
#include "ui/core/geometry.h"

typedef struct _AtkObject AtkObject;

namespace ui {

// What assistive technology asks of the window: the host's side of actions and edits. Each
// returns whether it was done.
class AccessibleActions {
 public:
  virtual ~AccessibleActions() = default;
  virtual bool activate(std::uint64_t key) = 0;
  virtual bool grabFocus(std::uint64_t key) = 0;
  virtual bool replaceText(std::uint64_t key, const std::string& text) = 0;
  // Where the window's top-left corner is on the screen, in points.
  virtual Point windowOrigin() = 0;
};

// The ATK objects standing for the window: the application at the root, the window below it, and
// one object per accessible of the latest model, made when a reader first asks for it. One at a
// time, as ATK has one root.
class AtkAccessibles {
 public:
  AtkAccessibles(std::string applicationName, AccessibleActions& actions);
  ~AtkAccessibles();
  AtkAccessibles(const AtkAccessibles&) = delete;
  AtkAccessibles& operator=(const AtkAccessibles&) = delete;

  // Takes the model of the frame just drawn and tells ATK (and so the readers) what changed.
  void update(AccessibleModel model);

  AtkObject* root() const;
  AtkObject* object(std::uint64_t key);
  const AccessibleModel& model() const { return model_; }
  const std::string& applicationName() const { return applicationName_; }
  AccessibleActions& actions() { return actions_; }

 private:
  struct Objects;
  std::string applicationName_;
  AccessibleActions& actions_;
  AccessibleModel model_;
  std::unique_ptr<Objects> objects_;
};

}  // namespace ui
