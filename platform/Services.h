#pragma once
#include <memory>

#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/Profile.h"
#include "platform/Progress.h"
#include "platform/ServiceSlot.h"
#include "platform/Ui.h"

// Process-wide platform services, held in service slots. Each has a headless
// default (in-memory settings, a user interface without windows that answers
// every box with its default, an in-memory clipboard, the system clock, a
// time-seeded generator, progress without a dialog). The program installs the
// wx implementations at start-up with InstallService<IUi>(...) and so on;
// tests install their doubles (tests/support/TestServices.h).
template <> std::shared_ptr<IProfile> MakeDefaultService<IProfile>();
template <> std::shared_ptr<IUi> MakeDefaultService<IUi>();
template <> std::shared_ptr<IClipboard> MakeDefaultService<IClipboard>();
template <> std::shared_ptr<IClock> MakeDefaultService<IClock>();
template <> std::shared_ptr<IRandom15> MakeDefaultService<IRandom15>();
template <> std::shared_ptr<IProgressFactory> MakeDefaultService<IProgressFactory>();

inline IProfile& GetProfile() { return GetService<IProfile>(); }
inline IUi& GetUi() { return GetService<IUi>(); }
inline IClipboard& GetClipboard() { return GetService<IClipboard>(); }
inline IClock& GetClock() { return GetService<IClock>(); }
inline IRandom15& GetRandom() { return GetService<IRandom15>(); }
inline IProgressFactory& GetProgressFactory() { return GetService<IProgressFactory>(); }

template <class T = MemoryProfile> using ScopedProfile = ScopedService<T, IProfile>;
template <class T = MemoryClipboard> using ScopedClipboard = ScopedService<T, IClipboard>;
template <class T = NullProgressFactory> using ScopedProgressFactory = ScopedService<T, IProgressFactory>;
