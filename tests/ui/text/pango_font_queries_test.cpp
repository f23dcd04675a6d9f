#include "ui/text/pango_font_queries.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <pango/pango.h>

#include <thread>

#include "ui/text/pango_text_engine.h"

namespace ui {
namespace {

bool isPango150() {
  return pango_version() >= PANGO_VERSION_ENCODE(1, 50, 0) &&
         pango_version() < PANGO_VERSION_ENCODE(1, 51, 0);
}

// Where a thread function ran.
struct Ran {
  std::thread::id on;
  int times = 0;
};

gpointer recordThread(gpointer data) {
  auto* ran = static_cast<Ran*>(data);
  ran->on = std::this_thread::get_id();
  ++ran->times;
  return nullptr;
}

TEST(PangoFontQueries, RunOnTheThreadThatAsksWhileEveryOtherThreadStillStarts) {
  // The program's g_thread_new is the one found, or nothing below reaches it from a library.
  ASSERT_TRUE(pangoFontQueriesRunOnTheCallingThread());
  for (const char* name : {"[pango] FcFontSetMatch", "[pango] FcFontSetSort"}) {
    SCOPED_TRACE(name);
    Ran ran;
    GThread* thread = g_thread_new(name, recordThread, &ran);
    ASSERT_NE(thread, nullptr);
    if (isPango150()) {
      // Done before the call returns, here, and the caller is handed a thread it may unref.
      EXPECT_EQ(ran.times, 1);
      EXPECT_EQ(ran.on, std::this_thread::get_id());
      EXPECT_EQ(thread, g_thread_self());
      g_thread_unref(thread);
    } else {
      g_thread_join(thread);
      EXPECT_NE(ran.on, std::this_thread::get_id());
    }
  }
  // Any other name, and a name that only starts like pango's, gets a thread of its own.
  for (const char* name :
       {"orvix-test", "[pango] FcFontSetMatchX", static_cast<const char*>(nullptr)}) {
    Ran ran;
    GThread* thread = g_thread_new(name, recordThread, &ran);
    ASSERT_NE(thread, nullptr);
    g_thread_join(thread);
    EXPECT_EQ(ran.times, 1);
    EXPECT_NE(ran.on, std::this_thread::get_id());
  }
}

// Fonts met for the first time, their queries run in place, lay text out as ever: a new engine
// (a font map of its own, so every font below is new to it) shapes a text at sizes and weights
// it has not met, and the text grows with its size.
TEST(PangoFontQueries, FontsFoundInPlaceLayTextOut) {
  PangoTextEngine engine;
  double lastWidth = 0;
  for (const double size : {9.25, 13.75, 19.5, 27.25}) {
    SCOPED_TRACE(size);
    const auto regular = engine.layout("Quarterly yield 4.2%", Font::system(size), std::nullopt, 0,
                                       TextAlignment::leading);
    const auto heavy = engine.layout("Quarterly yield 4.2%", Font::system(size, FontWeight::heavy),
                                     std::nullopt, 0, TextAlignment::leading);
    EXPECT_GT(regular->size().width, lastWidth);
    EXPECT_GT(heavy->size().width, regular->size().width);
    EXPECT_GT(regular->size().height, size);
    lastWidth = regular->size().width;
  }
  EXPECT_EQ(engine.resolvedFamily(), "Inter");
}

}  // namespace
}  // namespace ui
