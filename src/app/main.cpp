#include "app/orvix_ios_app.h"
#include "platform/localization.h"

#ifndef ORVIX_LOCALE_DIR
#define ORVIX_LOCALE_DIR "/usr/share/locale"
#endif

int main() {
  platform::setUpLocalization("orvix", ORVIX_LOCALE_DIR);
  return orvix::OrvixIOSApp{}.run();
}
