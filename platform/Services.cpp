/*
 * Defines the default that each service slot serves until the program installs its own: in-memory
 * settings and clipboard, a headless interface, the system clock, progress without a dialog, and a
 * time-seeded generator.
 */
#include "platform/Services.h"

#include <ctime>

namespace {
struct TimeSeededRandom : LcgRandom {
    // Seeds from the current time in seconds, cut to 32 bits.
    TimeSeededRandom() : LcgRandom(uint32_t(std::time(nullptr))) {}
};
}  // namespace

template <> std::shared_ptr<IProfile> MakeDefaultService<IProfile>() { return std::make_shared<MemoryProfile>(); }
template <> std::shared_ptr<IUi> MakeDefaultService<IUi>() { return std::make_shared<HeadlessUi>(); }
template <> std::shared_ptr<IClipboard> MakeDefaultService<IClipboard>() { return std::make_shared<MemoryClipboard>(); }
template <> std::shared_ptr<IClock> MakeDefaultService<IClock>() { return std::make_shared<SystemClock>(); }
template <> std::shared_ptr<IRandom15> MakeDefaultService<IRandom15>() { return std::make_shared<TimeSeededRandom>(); }
template <> std::shared_ptr<IProgressFactory> MakeDefaultService<IProgressFactory>() {
    return std::make_shared<NullProgressFactory>();
}
