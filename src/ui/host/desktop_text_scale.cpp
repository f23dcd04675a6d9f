#include "ui/host/desktop_text_scale.h"

#include <gio/gio.h>
#include <pthread.h>

#include <algorithm>
#include <cmath>
#include <future>
#include <utility>

namespace ui {
namespace {

constexpr const char* interfaceSchema = "org.gnome.desktop.interface";
constexpr const char* textScalingKey = "text-scaling-factor";

// The schema, when it is installed and has the key: g_settings_new() on a schema that is not
// installed aborts the program, so it is looked up first.
GSettingsSchema* installedSchema() {
  GSettingsSchemaSource* source = g_settings_schema_source_get_default();
  if (source == nullptr) return nullptr;
  GSettingsSchema* schema = g_settings_schema_source_lookup(source, interfaceSchema, TRUE);
  if (schema != nullptr && !g_settings_schema_has_key(schema, textScalingKey)) {
    g_settings_schema_unref(schema);
    return nullptr;
  }
  return schema;
}

}  // namespace

double usableTextScale(double factor) {
  if (!std::isfinite(factor) || factor <= 0) return 1;
  return std::clamp(factor, 0.5, 3.0);
}

std::optional<double> DesktopTextScale::read() {
  GSettingsSchema* schema = installedSchema();
  if (schema == nullptr) return std::nullopt;
  GSettings* settings = g_settings_new_full(schema, nullptr, nullptr);
  const double value = g_settings_get_double(settings, textScalingKey);
  g_object_unref(settings);
  g_settings_schema_unref(schema);
  return usableTextScale(value);
}

// The thread that owns the settings object and runs its main context, where GSettings delivers
// its change signals.
struct DesktopTextScale::Watcher {
  GMainContext* context = g_main_context_new();
  GMainLoop* loop = g_main_loop_new(context, FALSE);
  std::thread thread;

  ~Watcher() {
    // Quitting is safe from any thread; a loop not yet running is quit when it starts, as the
    // context is checked before it first sleeps.
    g_main_context_invoke(
        context,
        [](gpointer data) -> gboolean {
          g_main_loop_quit(static_cast<GMainLoop*>(data));
          return G_SOURCE_REMOVE;
        },
        loop);
    if (thread.joinable()) thread.join();
    g_main_loop_unref(loop);
    g_main_context_unref(context);
  }
};

DesktopTextScale::DesktopTextScale(std::function<void(double)> onChange)
    : onChange_(std::move(onChange)) {
  GSettingsSchema* schema = installedSchema();
  if (schema == nullptr) return;
  watcher_ = std::make_unique<Watcher>();
  std::promise<void> ready;
  std::future<void> started = ready.get_future();
  watcher_->thread = std::thread([this, schema, &ready] {
    pthread_setname_np(pthread_self(), "orvix-settings");
    GMainContext* context = watcher_->context;
    g_main_context_push_thread_default(context);
    GSettings* settings = g_settings_new_full(schema, nullptr, nullptr);
    g_settings_schema_unref(schema);
    factor_ = usableTextScale(g_settings_get_double(settings, textScalingKey));
    const auto changed = +[](GSettings* source, gchar* key, gpointer data) {
      auto* self = static_cast<DesktopTextScale*>(data);
      const double factor = usableTextScale(g_settings_get_double(source, key));
      if (factor == self->factor_.exchange(factor)) return;
      if (self->onChange_) self->onChange_(factor);
    };
    const gulong handler =
        g_signal_connect(settings, "changed::text-scaling-factor", G_CALLBACK(changed), this);
    ready.set_value();
    g_main_loop_run(watcher_->loop);
    g_signal_handler_disconnect(settings, handler);
    g_object_unref(settings);
    g_main_context_pop_thread_default(context);
  });
  started.wait();
}

DesktopTextScale::~DesktopTextScale() = default;

}  // namespace ui
