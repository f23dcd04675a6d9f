#include "preview_root.h"

#include <memory>

#include "app/content_view.h"
#include "platform/preferences.h"

ui::View makePreviewRoot(const PreviewOptions& options) {
  return orvix::ContentView(std::make_shared<platform::Preferences>(options.preferencesFolder),
                            orvix::AppServices::shared(), options.wallet.value_or(""));
}
