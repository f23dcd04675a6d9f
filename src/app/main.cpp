#include "app/localization.h"
#include "app/orvix_ios_app.h"

#ifndef ORVIX_LOCALE_DIR
#define ORVIX_LOCALE_DIR "/usr/share/locale"
#endif

int main() {
  orvix::setUpLocalization(ORVIX_LOCALE_DIR);
  return orvix::OrvixIOSApp{}.run();
}
