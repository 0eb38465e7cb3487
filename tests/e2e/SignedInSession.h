#pragma once
#include <memory>
#include <string>

#include "tools/sim/Options.h"
#include "tools/sim/Session.h"

// Whether the launch shows the first-run guide: sessions start past it, as on any start
// after the first of this version, unless a test is about the guide.
enum class FirstRunGuide { Completed, Due };

// Starts the simulator's session (not yet launched) with the demo parent 李静 of the demo
// data signed in: her user and token are stored where the user service keeps a signed-in
// user, so the launch finds her as it would on a second start. nullptr with the reason in
// `error` when the session cannot start.
std::unique_ptr<sim::Session> startSignedInSession(const sim::Options& options, std::string& error,
                                                   FirstRunGuide guide = FirstRunGuide::Completed);
// The same with nobody signed in.
std::unique_ptr<sim::Session> startSignedOutSession(const sim::Options& options, std::string& error,
                                                    FirstRunGuide guide = FirstRunGuide::Completed);
