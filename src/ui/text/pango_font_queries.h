#pragma once

namespace ui {

// pango 1.50 answers every font size and weight it meets for the first time by starting two
// threads, "[pango] FcFontSetMatch" and "[pango] FcFontSetSort", each to run one fontconfig query
// for the font and its fallback list, and the first text laid out in that font waits for them at
// once. A first screen meets about twenty such fonts, so forty-odd threads were started and
// waited for; running the queries in place instead brings the first screen 2-7 ms sooner on one
// core and 2-9 ms on eight. This program therefore defines g_thread_new itself: for those two
// thread names, on a pango 1.50, it runs the query on the thread that asked and hands back that
// thread; every other thread is started by GLib as before.
//
// Whether this program's g_thread_new is the one libraries call (it must be exported for that).
bool pangoFontQueriesRunOnTheCallingThread();

}  // namespace ui
