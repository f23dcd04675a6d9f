#include "app/content_view.h"

#include "app/bottom_nav.h"
#include "app/header.h"
#include "design/palette.h"
#include "legal/legal_pack.h"
#include "legal/legal_sheet.h"
#include "platform/localization.h"
#include "platform/wall_clock.h"
#include "screens/wallet/wallet_connect_sheet.h"

namespace orvix {

using platform::tr;

namespace {

// Said once, when accepting could not be stored: the acceptance holds for this run only.
AppNotice acceptanceNotSavedNotice() {
  return AppNotice(
      tr("Couldn't save your acceptance"),
      tr("You can keep using Orvix for now, but your acceptance couldn't be stored on "
         "this device. You'll be asked to accept again the next time you open the app."));
}

}  // namespace

bool legalPackAccepted(const platform::Preferences& preferences) {
  const std::optional<std::string> stored = preferences.string(legalAcceptedVersionKey);
  return stored && *stored == legalVersion;
}

ContentView::ContentView()
    : ContentView(
          std::make_shared<platform::Preferences>(platform::Preferences::standardFolder("orvix"))) {
}

ContentView::ContentView(std::shared_ptr<platform::Preferences> store, AppServices appServices,
                         std::string initialWallet)
    : preferences(std::move(store)),
      services(std::move(appServices)),
      selected(Destination::launchDestination()),
      connectedWallet(std::move(initialWallet)),
      legalAccepted(legalPackAccepted(*preferences)) {}

void ContentView::accept() const {
  legalAccepted.set(true);
  // Both keys in one write, so that no crash can store the version without its time.
  const bool stored = preferences->setAll({{legalAcceptedVersionKey, std::string(legalVersion)},
                                           {legalAcceptedAtKey, platform::secondsSince1970()}});
  legalSheet.set(false);
  if (!stored) notice.set(acceptanceNotSavedNotice());
}

ui::View ContentView::body() const {
  const Palette p = palette(darkMode.get());
  const bool accepted = legalAccepted.get();

  std::optional<ui::AlertContent> alert;
  if (const std::optional<AppNotice>& current = notice.get()) {
    alert = ui::AlertContent{current->id(), current->title(), current->message(), tr("OK")};
  }

  return ui::ZStack(
             {ui::Fill(p.bg).ignoresSafeArea(),
              ui::VStack(ui::HorizontalAlignment::center, 0,
                         {Header{darkMode.binding(), walletSheet.binding(), legalSheet.binding(),
                                 connectedWallet.get()},
                          // A new screen, with fresh state, whenever the destination changes.
                          selectedScreen()
                              .frame(ui::FrameLimits{.maxWidth = ui::infinity,
                                                     .maxHeight = ui::infinity,
                                                     .alignment = ui::Alignment::top()})
                              .id(std::string(selected.get().id())),
                          BottomNav{selected.binding()}})})
      .preferredColorScheme(darkMode.get() ? ui::ColorScheme::dark : ui::ColorScheme::light)
      .privacySensitive()
      .sheet(walletSheet.binding(),
             [wallet = connectedWallet.binding()] {
               return ui::View(WalletConnectSheet{wallet})
                   .presentationDetents({ui::SheetDetent::medium, ui::SheetDetent::large});
             })
      .sheet(legalSheet.binding(),
             [this, accepted] {
               return ui::View(LegalSheet{!accepted, [this] { accept(); },
                                          [this] { legalSheet.set(false); }})
                   .presentationDetents({ui::SheetDetent::large})
                   .interactiveDismissDisabled(!accepted);
             })
      .alert(alert, [binding = notice.binding()] { binding.set(std::nullopt); })
      .onAppear([this] {
        if (!legalAccepted.get()) legalSheet.set(true);
      })
      // Every view below, the sheets included, reads the palette and the services from here.
      .environment(p)
      .environment(services);
}

}  // namespace orvix
