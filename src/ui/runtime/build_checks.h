#pragma once

namespace ui {

// How many builds one update may run while appear actions and task starts change state, before
// it gives up and draws what it has.
inline constexpr int buildPassesPerUpdate = 8;

// The checks below run in debug builds (where NDEBUG is not defined) and stop the program with a
// message that names the view and the rule; release builds check nothing.
#ifdef NDEBUG
inline constexpr bool checksBuilds = false;
#else
inline constexpr bool checksBuilds = true;
#endif

// A view that changes state every time it is built (in its body, in an appear action that makes it
// appear again, in a task that starts at once and writes) would rebuild forever. Release builds
// draw what the last pass built; debug builds stop, naming the view whose state changed last,
// since the picture drawn is one of a loop and the cause is far from anything a person sees.
// The message names the composite view whose State was written last (`owner`, as typeid names
// it, or nothing when the change came from elsewhere).
const char* unsettledBuildMessage(const char* owner);
void failUnsettledBuild();

// A State read or written while views are built must be a member of a composite view being built:
// one made inside body(), or held by a value that is not a composite view, would start again at
// every build and its writes would reach nothing. The message names the innermost composite being
// built (`inside`, as typeid names it).
const char* stateOutsideCompositeMessage(const char* inside);
void failStateOutsideComposite(const char* inside);

}  // namespace ui
