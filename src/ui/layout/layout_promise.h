#pragma once

#include <string>

#include "ui/core/geometry.h"

namespace ui {

class Element;

// The promises the propose / choose / place protocol rests on, checked in debug builds (where
// NDEBUG is not defined) at the cost of a few comparisons per element. A layout that goes on past
// a broken promise draws something plausible and wrong far from the cause, so a broken promise
// stops the program with a message that names the element's place in the tree and the rule it
// broke, for example:
//
//   layout promise broken at VStack > Frame(width: -10) > Text("Amount"):
//   offered a width of -10; a parent offers a length of at least 0, infinity, or nothing (the
//   ideal size)
//
// Release builds check nothing.
#ifdef NDEBUG
inline constexpr bool checksLayoutPromises = false;
#else
inline constexpr bool checksLayoutPromises = true;
#endif

// The kinds of the element and its ancestors from the root down, joined by " > ".
std::string treePath(const Element& element);

// A proposal offers each axis a length of at least 0, infinity, or nothing.
void verifyProposal(const Element& element, Proposal proposal);
// An answer is at least 0 on each axis, and finite unless that axis was offered infinity.
void verifyAnswer(const Element& element, Proposal proposal, Size size);
// A placed frame is finite: an element is never placed with a proposal it answered with infinity.
void verifyPlacement(const Element& element);
// Every child of an element that keeps its children inside lies within the element's frame.
void verifyChildrenInside(const Element& element);

}  // namespace ui
