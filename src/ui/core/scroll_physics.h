#pragma once

#include <chrono>
#include <optional>

// How scrolled content moves on its own once a finger lets go, matched to the phone platform:
// a fling slows by a constant factor every millisecond, and content pulled past either end
// stretches less and less the further it is pulled. Velocities are in points per second, along
// one axis; signs follow the scroll offset (positive: towards the content's end).
namespace ui::scrolling {

// The platform's normal deceleration: a fling keeps this share of its speed each millisecond.
inline constexpr double decelerationPerMillisecond = 0.998;
// A release slower than this does not fling: it would travel less than a few points.
inline constexpr double minimumFlingVelocity = 50;
// A fling ends once less than this distance of its travel is left, a step too small to see.
inline constexpr double flingRestDistance = 0.25;
// How hard a stretch past the end resists: the platform's rubber-band constant.
inline constexpr double rubberBandStiffness = 0.55;

// How far a fling released at `velocity` has travelled after `elapsed`, and how far it goes in
// all; the travel approaches the whole without reaching it, so flingDuration() says where it
// stops.
double flingTravel(double velocity, std::chrono::nanoseconds elapsed);
double flingDistance(double velocity);
// The speed left after `elapsed`.
double flingVelocity(double velocity, std::chrono::nanoseconds elapsed);
// When less than flingRestDistance of the fling is left; zero for a fling too slow to start.
std::chrono::nanoseconds flingDuration(double velocity);
// When the fling has travelled `distance` (of the fling's own sign), or nothing when it never
// gets that far.
std::optional<std::chrono::nanoseconds> flingTimeToTravel(double velocity, double distance);

// How far content pulled `pull` points past its end shows past it, in a view `length` points
// long: about half the pull at first, never as much as the whole view. Keeps the sign.
double rubberBand(double pull, double length);
// The pull that shows as `stretch` (the inverse of rubberBand), so a drag can go on from a
// stretch it did not make.
double rubberBandPull(double stretch, double length);

}  // namespace ui::scrolling
