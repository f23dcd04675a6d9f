/*
 * Defines the GObject types behind every ATK object of the window and their ATK callbacks. An
 * object stores nothing but a key; each callback looks that key up in the current AtkAccessibles'
 * model at call time, so answers follow the latest update without any per-object state. The types
 * are registered once: a plain base with AtkObject and AtkComponent behaviour, and subtypes that
 * add AtkAction for controls, AtkText and AtkEditableText for entries, AtkImage for images and
 * AtkWindow for frames, dialogs and alerts. Reads go to the model and edits and actions go to the
 * host's AccessibleActions. setCurrentAccessibles must be called before objects are queried, and
 * installAtkRoot makes the application object ATK's root.
 */
#include "ui/accessibility/atk_object_types.h"

#include <algorithm>
#include <string>

#include "ui/accessibility/atk_accessibles.h"

namespace ui {
namespace {

// The single link from every callback to the model. It is null when no AtkAccessibles exists, and
// callbacks then return empty answers.
AtkAccessibles* currentAccessibles = nullptr;

// AtkObject comes first so that a pointer to any of these objects can be read as a UiAccessible;
// newAccessibleObject sets key right after g_object_new.
struct UiAccessible {
  AtkObject parent;
  std::uint64_t key;
};

struct UiAccessibleClass {
  AtkObjectClass parentClass;
};

// Holds for every object reaching these callbacks, because the callbacks are installed only on
// types whose instance size is that of UiAccessible.
std::uint64_t keyOf(gpointer object) {
  return reinterpret_cast<UiAccessible*>(object)->key;
}

// Null when there is no current instance or the key is not in the latest model, as happens for an
// element that has left.
const AccessibleItem* itemOf(gpointer object) {
  if (currentAccessibles == nullptr) return nullptr;
  return currentAccessibles->model().find(keyOf(object));
}

bool isApplication(gpointer object) {
  return currentAccessibles != nullptr && keyOf(object) == accessibleApplicationKey;
}

// May make the object on the spot, since AtkAccessibles::object creates objects on first request.
AtkObject* objectFor(std::uint64_t key) {
  return currentAccessibles ? currentAccessibles->object(key) : nullptr;
}

// --- AtkObject ----------------------------------------------------------------------------------

const gchar* accessibleName(AtkObject* object) {
  // The pointer stays valid as long as the current instance keeps its name.
  if (isApplication(object)) return currentAccessibles->applicationName().c_str();
  const AccessibleItem* item = itemOf(object);
  return item ? item->name.c_str() : "";
}

const gchar* accessibleDescription(AtkObject* object) {
  const AccessibleItem* item = itemOf(object);
  return item ? item->description.c_str() : "";
}

AtkObject* accessibleParent(AtkObject* object) {
  if (isApplication(object)) return nullptr;
  // The tree reads application, then window (items[0]), then the items by their parent indices;
  // the window's item has no parent in the model, so it is linked to the application here.
  if (keyOf(object) == accessibleWindowKey) return objectFor(accessibleApplicationKey);
  const AccessibleItem* item = itemOf(object);
  if (item == nullptr || item->parent < 0) return nullptr;
  return objectFor(currentAccessibles->model().items[static_cast<size_t>(item->parent)].key);
}

gint accessibleChildCount(AtkObject* object) {
  // The application has exactly one child, the window.
  if (isApplication(object)) return 1;
  const AccessibleItem* item = itemOf(object);
  return item ? static_cast<gint>(item->children.size()) : 0;
}

AtkObject* accessibleChild(AtkObject* object, gint index) {
  AtkObject* child = nullptr;
  if (isApplication(object)) {
    if (index == 0) child = objectFor(accessibleWindowKey);
  } else if (const AccessibleItem* item = itemOf(object)) {
    if (index >= 0 && static_cast<size_t>(index) < item->children.size()) {
      child = objectFor(
          currentAccessibles->model().items[static_cast<size_t>(item->children[index])].key);
    }
  }
  // ref_child hands the caller a new reference, which the caller releases.
  return child ? ATK_OBJECT(g_object_ref(child)) : nullptr;
}

gint accessibleIndexInParent(AtkObject* object) {
  if (isApplication(object)) return -1;
  if (keyOf(object) == accessibleWindowKey) return 0;
  const AccessibleItem* item = itemOf(object);
  if (item == nullptr || item->parent < 0) return -1;
  const AccessibleModel& model = currentAccessibles->model();
  const auto& siblings = model.items[static_cast<size_t>(item->parent)].children;
  // item points into model.items, so an address comparison finds it among its siblings; this is a
  // linear scan.
  for (size_t i = 0; i < siblings.size(); ++i) {
    if (&model.items[static_cast<size_t>(siblings[i])] == item) return static_cast<gint>(i);
  }
  return -1;
}

AtkRole atkRole(AccessibleRole role) {
  switch (role) {
    case AccessibleRole::frame:
      return ATK_ROLE_FRAME;
    case AccessibleRole::panel:
      return ATK_ROLE_PANEL;
    case AccessibleRole::scrollPane:
      return ATK_ROLE_SCROLL_PANE;
    case AccessibleRole::label:
      return ATK_ROLE_LABEL;
    case AccessibleRole::heading:
      return ATK_ROLE_HEADING;
    case AccessibleRole::image:
      return ATK_ROLE_IMAGE;
    case AccessibleRole::pushButton:
      return ATK_ROLE_PUSH_BUTTON;
    case AccessibleRole::toggleButton:
      return ATK_ROLE_TOGGLE_BUTTON;
    case AccessibleRole::link:
      return ATK_ROLE_LINK;
    case AccessibleRole::pageTabList:
      return ATK_ROLE_PAGE_TAB_LIST;
    case AccessibleRole::pageTab:
      return ATK_ROLE_PAGE_TAB;
    case AccessibleRole::entry:
      return ATK_ROLE_ENTRY;
    case AccessibleRole::radioGroup:
      return ATK_ROLE_GROUPING;
    case AccessibleRole::radioButton:
      return ATK_ROLE_RADIO_BUTTON;
    case AccessibleRole::dialog:
      return ATK_ROLE_DIALOG;
    case AccessibleRole::alert:
      return ATK_ROLE_ALERT;
  }
  return ATK_ROLE_UNKNOWN;
}

AtkRole accessibleRole(AtkObject* object) {
  if (isApplication(object)) return ATK_ROLE_APPLICATION;
  const AccessibleItem* item = itemOf(object);
  return item ? atkRole(item->role) : ATK_ROLE_INVALID;
}

AtkStateSet* accessibleStates(AtkObject* object) {
  // The caller owns the returned set.
  AtkStateSet* set = atk_state_set_new();
  if (isApplication(object)) return set;
  const AccessibleItem* item = itemOf(object);
  // An object whose item has left the model tells readers it is gone.
  if (item == nullptr) {
    atk_state_set_add_state(set, ATK_STATE_DEFUNCT);
    return set;
  }
  const AccessibleStates& s = item->states;
  // Every item in the model is enabled, sensitive and visible; only showing comes from the model.
  atk_state_set_add_state(set, ATK_STATE_ENABLED);
  atk_state_set_add_state(set, ATK_STATE_SENSITIVE);
  atk_state_set_add_state(set, ATK_STATE_VISIBLE);
  const auto add = [set](bool on, AtkStateType state) {
    if (on) atk_state_set_add_state(set, state);
  };
  add(s.showing, ATK_STATE_SHOWING);
  add(s.focusable, ATK_STATE_FOCUSABLE);
  add(s.focused, ATK_STATE_FOCUSED);
  add(s.selectable, ATK_STATE_SELECTABLE);
  add(s.selected, ATK_STATE_SELECTED);
  add(s.checkable, ATK_STATE_CHECKABLE);
  add(s.checked, ATK_STATE_CHECKED);
  // A checked toggle button also reports pressed.
  add(s.checked && item->role == AccessibleRole::toggleButton, ATK_STATE_PRESSED);
  add(s.editable, ATK_STATE_EDITABLE);
  // Entries hold one line of text, so editable also means single-line.
  add(s.editable, ATK_STATE_SINGLE_LINE);
  add(s.modal, ATK_STATE_MODAL);
  // Only the window's frame reports active.
  add(item->role == AccessibleRole::frame, ATK_STATE_ACTIVE);
  return set;
}

AtkAttributeSet* accessibleAttributes(AtkObject* object) {
  AtkAttributeSet* attributes = nullptr;
  const AccessibleItem* item = itemOf(object);
  // Names and values are copied with g_strdup into g_malloc'd attributes, so the caller can free
  // the whole list.
  const auto add = [&attributes](const char* name, const std::string& value) {
    auto* attribute = static_cast<AtkAttribute*>(g_malloc(sizeof(AtkAttribute)));
    attribute->name = g_strdup(name);
    attribute->value = g_strdup(value.c_str());
    attributes = g_slist_append(attributes, attribute);
  };
  if (item != nullptr && !item->placeholder.empty()) add("placeholder-text", item->placeholder);
  // Headings always report level 1.
  if (item != nullptr && item->role == AccessibleRole::heading) add("level", "1");
  return attributes;
}

// Installed on the plain type only; every subtype derives from it and inherits these callbacks.
void accessibleClassInit(gpointer klass, gpointer) {
  auto* object = ATK_OBJECT_CLASS(klass);
  object->get_name = accessibleName;
  object->get_description = accessibleDescription;
  object->get_parent = accessibleParent;
  object->get_n_children = accessibleChildCount;
  object->ref_child = accessibleChild;
  object->get_index_in_parent = accessibleIndexInParent;
  object->get_role = accessibleRole;
  object->ref_state_set = accessibleStates;
  object->get_attributes = accessibleAttributes;
}

// --- AtkComponent -------------------------------------------------------------------------------

void componentExtents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height,
                      AtkCoordType coordinates) {
  Rect frame;
  // With no item the frame stays default-constructed.
  if (const AccessibleItem* item = itemOf(component)) frame = item->frame;
  // Model frames are already in window points, so window coordinates pass through unchanged;
  // screen coordinates add the host's window origin. Example: a frame at (10, 20) in a window
  // whose origin is (100, 50) gives (110, 70).
  if (coordinates == ATK_XY_SCREEN && currentAccessibles != nullptr) {
    const Point origin = currentAccessibles->actions().windowOrigin();
    frame.origin.x += origin.x;
    frame.origin.y += origin.y;
  }
  // The casts drop any fractional part of a point.
  if (x) *x = static_cast<gint>(frame.x());
  if (y) *y = static_cast<gint>(frame.y());
  if (width) *width = static_cast<gint>(frame.width());
  if (height) *height = static_cast<gint>(frame.height());
}

gboolean componentGrabFocus(AtkComponent* component) {
  // Returns whatever the host reports; the model changes only at the next update.
  return currentAccessibles != nullptr && currentAccessibles->actions().grabFocus(keyOf(component));
}

AtkLayer componentLayer(AtkComponent* component) {
  const AccessibleItem* item = itemOf(component);
  // Window-like roles sit in the window layer and everything else in the widget layer.
  if (item && (item->role == AccessibleRole::frame || item->role == AccessibleRole::dialog ||
               item->role == AccessibleRole::alert)) {
    return ATK_LAYER_WINDOW;
  }
  return ATK_LAYER_WIDGET;
}

void componentInit(gpointer iface, gpointer) {
  auto* component = static_cast<AtkComponentIface*>(iface);
  component->get_extents = componentExtents;
  component->grab_focus = componentGrabFocus;
  component->get_layer = componentLayer;
}

// --- AtkAction ----------------------------------------------------------------------------------

gboolean actionDo(AtkAction* action, gint index) {
  // There is one action, index 0, which asks the host to activate the item; any other index does
  // nothing and returns false.
  return index == 0 && currentAccessibles != nullptr &&
         currentAccessibles->actions().activate(keyOf(action));
}
gint actionCount(AtkAction*) {
  return 1;
}
const gchar* actionName(AtkAction*, gint index) {
  return index == 0 ? "click" : nullptr;
}
const gchar* actionDescription(AtkAction*, gint index) {
  return index == 0 ? "Does what a tap does" : nullptr;
}

void actionInit(gpointer iface, gpointer) {
  auto* action = static_cast<AtkActionIface*>(iface);
  action->do_action = actionDo;
  action->get_n_actions = actionCount;
  action->get_name = actionName;
  action->get_description = actionDescription;
}

// --- AtkText and AtkEditableText: an entry's value ----------------------------------------------

const std::string& textOf(gpointer object) {
  // A static empty string lets callers hold a const reference even when the item is gone.
  static const std::string none;
  const AccessibleItem* item = itemOf(object);
  return item ? item->text : none;
}

glong characterCount(const std::string& text) {
  return g_utf8_strlen(text.c_str(), static_cast<gssize>(text.size()));
}

// The bytes of characters [start, end) of `text`; end < 0 runs to the end.
std::string charactersOf(const std::string& text, glong start, glong end) {
  // Offsets are in characters, not bytes. Example: in "añb" (4 bytes, 3 characters), start 1 and
  // end 2 give "ñ", which is 2 bytes.
  const glong count = characterCount(text);
  if (end < 0 || end > count) end = count;
  // A negative start becomes 0, and a start past end becomes end, which gives an empty string.
  start = std::clamp<glong>(start, 0, end);
  const char* begin = g_utf8_offset_to_pointer(text.c_str(), start);
  const char* stop = g_utf8_offset_to_pointer(text.c_str(), end);
  return std::string(begin, stop);
}

gchar* textGet(AtkText* text, gint start, gint end) {
  // Returns a g_strdup'd copy that the caller frees.
  return g_strdup(charactersOf(textOf(text), start, end).c_str());
}
gint textCount(AtkText* text) {
  return static_cast<gint>(characterCount(textOf(text)));
}
gint textCaret(AtkText* text) {
  // The caret is reported at the end of the value.
  return textCount(text);
}
gunichar textCharacter(AtkText* text, gint offset) {
  // An offset outside the value gives an empty string and so character 0.
  const std::string one = charactersOf(textOf(text), offset, offset + 1);
  return one.empty() ? 0 : g_utf8_get_char(one.c_str());
}
gchar* textString(AtkText* text, gint offset, AtkTextGranularity, gint* start, gint* end) {
  // A single-line value: every granularity above a character is the whole line.
  const std::string& value = textOf(text);
  if (start) *start = 0;
  if (end) *end = static_cast<gint>(characterCount(value));
  (void)offset;
  return g_strdup(value.c_str());
}
gint textSelections(AtkText*) {
  // No selections are reported.
  return 0;
}

void textInit(gpointer iface, gpointer) {
  auto* text = static_cast<AtkTextIface*>(iface);
  text->get_text = textGet;
  text->get_character_count = textCount;
  text->get_caret_offset = textCaret;
  text->get_character_at_offset = textCharacter;
  text->get_string_at_offset = textString;
  text->get_n_selections = textSelections;
}

// Every edit is sent to the host as the entry's whole new value; the model, and so textOf, changes
// only at the next update.
bool replaceText(gpointer object, const std::string& text) {
  return currentAccessibles != nullptr &&
         currentAccessibles->actions().replaceText(keyOf(object), text);
}

void editableSetContents(AtkEditableText* editable, const gchar* text) {
  replaceText(editable, text ? text : "");
}

void editableInsert(AtkEditableText* editable, const gchar* text, gint length, gint* position) {
  if (text == nullptr || position == nullptr) return;
  const std::string& value = textOf(editable);
  // A negative length means text ends at its NUL; otherwise the first length bytes are taken.
  const std::string inserted = length < 0 ? std::string(text) : std::string(text, length);
  // Example: for the value "abc", position 1 and inserted "XY", the host is asked for "aXYbc".
  if (!replaceText(editable, charactersOf(value, 0, *position) + inserted +
                                 charactersOf(value, *position, -1))) {
    return;
  }
  *position += static_cast<gint>(characterCount(inserted));
}

void editableDelete(AtkEditableText* editable, gint start, gint end) {
  const std::string& value = textOf(editable);
  // Removes characters [start, end). Example: "abcde" with start 1 and end 3 becomes "a" + "de",
  // which is "ade".
  replaceText(editable, charactersOf(value, 0, start) + charactersOf(value, end, -1));
}

void editableInit(gpointer iface, gpointer) {
  auto* editable = static_cast<AtkEditableTextIface*>(iface);
  editable->set_text_contents = editableSetContents;
  editable->insert_text = editableInsert;
  editable->delete_text = editableDelete;
}

// --- AtkImage -----------------------------------------------------------------------------------

const gchar* imageDescription(AtkImage* image) {
  const AccessibleItem* item = itemOf(image);
  return item ? item->description.c_str() : "";
}

void imageSize(AtkImage* image, gint* width, gint* height) {
  // The size is taken in window coordinates.
  componentExtents(ATK_COMPONENT(image), nullptr, nullptr, width, height, ATK_XY_WINDOW);
}

void imagePosition(AtkImage* image, gint* x, gint* y, AtkCoordType coordinates) {
  componentExtents(ATK_COMPONENT(image), x, y, nullptr, nullptr, coordinates);
}

void imageInit(gpointer iface, gpointer) {
  auto* image = static_cast<AtkImageIface*>(iface);
  image->get_image_description = imageDescription;
  image->get_image_size = imageSize;
  image->get_image_position = imagePosition;
}

// --- The types ----------------------------------------------------------------------------------

GType registerType(GType parent, const char* name, GClassInitFunc classInit) {
  // Only the class and instance sizes and classInit are set; there are no base or finalize hooks.
  const GTypeInfo info{sizeof(UiAccessibleClass), nullptr, nullptr, classInit, nullptr, nullptr,
                       sizeof(UiAccessible),      0,       nullptr, nullptr};
  return g_type_register_static(parent, name, &info, GTypeFlags(0));
}

void addInterface(GType type, GType iface, GInterfaceInitFunc init) {
  const GInterfaceInfo info{init, nullptr, nullptr};
  g_type_add_interface_static(type, iface, &info);
}

struct Types {
  GType plain;
  GType control;
  GType entry;
  GType image;
  GType window;
};

const Types& accessibleTypes() {
  // The function-local static runs this once, even with concurrent first calls, so each type name
  // is registered only once.
  static const Types registered = [] {
    Types t{};
    t.plain = registerType(ATK_TYPE_OBJECT, "UiAccessible", accessibleClassInit);
    addInterface(t.plain, ATK_TYPE_COMPONENT, componentInit);
    t.control = registerType(t.plain, "UiAccessibleControl", nullptr);
    addInterface(t.control, ATK_TYPE_ACTION, actionInit);
    t.entry = registerType(t.plain, "UiAccessibleEntry", nullptr);
    addInterface(t.entry, ATK_TYPE_TEXT, textInit);
    addInterface(t.entry, ATK_TYPE_EDITABLE_TEXT, editableInit);
    t.image = registerType(t.plain, "UiAccessibleImage", nullptr);
    addInterface(t.image, ATK_TYPE_IMAGE, imageInit);
    t.window = registerType(t.plain, "UiAccessibleWindow", nullptr);
    // There is no init function: the type is marked as implementing AtkWindow without overriding
    // any of its callbacks.
    addInterface(t.window, ATK_TYPE_WINDOW, nullptr);
    return t;
  }();
  return registered;
}

// Roles that need no extra interface get the plain type. Example: a heading is plain, while an
// entry gets the type with AtkText.
GType typeFor(AccessibleRole role) {
  switch (role) {
    case AccessibleRole::pushButton:
    case AccessibleRole::toggleButton:
    case AccessibleRole::link:
    case AccessibleRole::pageTab:
    case AccessibleRole::radioButton:
      return accessibleTypes().control;
    case AccessibleRole::entry:
      return accessibleTypes().entry;
    case AccessibleRole::image:
      return accessibleTypes().image;
    case AccessibleRole::frame:
    case AccessibleRole::dialog:
    case AccessibleRole::alert:
      return accessibleTypes().window;
    default:
      return accessibleTypes().plain;
  }
}

// --- ATK's root ---------------------------------------------------------------------------------

AtkObject* utilRoot() {
  // ATK's root is the application object, or null when there is no current instance.
  return objectFor(accessibleApplicationKey);
}
const gchar* utilToolkitName() {
  return "ui";
}
const gchar* utilToolkitVersion() {
  return "1.0";
}

}  // namespace

void setCurrentAccessibles(AtkAccessibles* accessibles) {
  // Set by the AtkAccessibles constructor and cleared by its destructor.
  currentAccessibles = accessibles;
}

AtkObject* newAccessibleObject(std::uint64_t key, AccessibleRole role) {
  // The application object is always plain, whatever role is passed.
  const GType type = key == accessibleApplicationKey ? accessibleTypes().plain : typeFor(role);
  auto* object = static_cast<UiAccessible*>(g_object_new(type, nullptr));
  object->key = key;
  atk_object_initialize(ATK_OBJECT(object), nullptr);
  return ATK_OBJECT(object);
}

void installAtkRoot() {
  // The class reference is kept, so the class and the overrides set on it stay in place.
  auto* util = static_cast<AtkUtilClass*>(g_type_class_ref(ATK_TYPE_UTIL));
  util->get_root = utilRoot;
  util->get_toolkit_name = utilToolkitName;
  util->get_toolkit_version = utilToolkitVersion;
}

}  // namespace ui
