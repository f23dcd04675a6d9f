#include "ui/text/pango_font_queries.h"

#include <dlfcn.h>
#include <glib.h>
#include <pango/pango.h>

#include <cstring>

namespace ui {
namespace {

using ThreadNew = GThread* (*)(const gchar*, GThreadFunc, gpointer);

// GLib's own g_thread_new: the next definition after this program's.
ThreadNew glibThreadNew() {
  static const ThreadNew next = reinterpret_cast<ThreadNew>(dlsym(RTLD_NEXT, "g_thread_new"));
  return next;
}

// Only on the pango this was measured and tested with: its two query threads store their answer
// and wake whoever waits, and its callers only drop the thread they are handed. Another pango gets
// its threads as it asks.
bool isPangoFontQuery(const gchar* name) {
  static const bool knownPango = pango_version() >= PANGO_VERSION_ENCODE(1, 50, 0) &&
                                 pango_version() < PANGO_VERSION_ENCODE(1, 51, 0);
  return knownPango && name != nullptr &&
         (std::strcmp(name, "[pango] FcFontSetMatch") == 0 ||
          std::strcmp(name, "[pango] FcFontSetSort") == 0);
}

}  // namespace

bool pangoFontQueriesRunOnTheCallingThread() {
  // Ours is the one the dynamic linker hands out if looking the name up finds this definition
  // first (a program that did not export it would find GLib's).
  const auto found = reinterpret_cast<ThreadNew>(dlsym(RTLD_DEFAULT, "g_thread_new"));
  return found == &g_thread_new && glibThreadNew() != nullptr;
}

}  // namespace ui

extern "C" GThread* g_thread_new(const gchar* name, GThreadFunc func, gpointer data) {
  if (ui::isPangoFontQuery(name)) {
    func(data);
    // The caller only drops the reference it is given; the calling thread stands in for the
    // finished one.
    return g_thread_ref(g_thread_self());
  }
  const ui::ThreadNew next = ui::glibThreadNew();
  if (next == nullptr) g_error("g_thread_new: GLib's own definition was not found");
  return next(name, func, data);
}
