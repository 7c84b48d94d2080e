#pragma once
// The platform services with the doubles tests install for a scope:
// ScopedUi<> (a scripted user interface), ScopedClock<> (a clock standing
// still), ScopedRandom<> (replayed values), besides the in-memory ones the
// platform itself has (ScopedProfile<>, ScopedClipboard<>,
// ScopedProgressFactory<>).
#include "platform/Services.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestClock.h"

template <class T = ScriptedUi> using ScopedUi = ScopedService<T, IUi>;
template <class T = FixedClock> using ScopedClock = ScopedService<T, IClock>;
template <class T = SequenceRandom> using ScopedRandom = ScopedService<T, IRandom15>;
