#include "preview_root.h"

#include <memory>

#include "app/content_view.h"
#include "platform/preferences.h"

ui::View makePreviewRoot(const PreviewOptions& options) {
  orvix::ContentView root(std::make_shared<platform::Preferences>(options.preferencesFolder),
                          orvix::AppServices::shared(), options.wallet.value_or(""));
  // A state's declared value is where it starts, so this shows the root as if the person had
  // switched appearance before anything else (the legal gate covers the switch otherwise).
  if (options.dark) root.darkMode = ui::State<bool>(*options.dark);
  return root;
}
