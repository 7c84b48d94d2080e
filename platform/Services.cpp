#include "platform/Services.h"

#include <ctime>

namespace {
template <class Base, class Default>
std::unique_ptr<Base>& Slot() {
    static std::unique_ptr<Base> p;
    if (!p) p = std::make_unique<Default>();
    return p;
}
template <class Base, class Default>
std::unique_ptr<Base> Swap(std::unique_ptr<Base> next) {
    auto& slot = Slot<Base, Default>();
    std::unique_ptr<Base> prev = std::move(slot);
    slot = next ? std::move(next) : std::make_unique<Default>();
    return prev;
}
struct TimeSeededRandom : LcgRandom {
    TimeSeededRandom() : LcgRandom(uint32_t(std::time(nullptr))) {}
};
}  // namespace

IProfile& GetProfile() { return *Slot<IProfile, MemoryProfile>(); }
IUi& GetUi() { return *Slot<IUi, ScriptedUi>(); }
IClipboard& GetClipboard() { return *Slot<IClipboard, MemoryClipboard>(); }
IClock& GetClock() { return *Slot<IClock, SystemClock>(); }
IRandom15& GetRandom() { return *Slot<IRandom15, TimeSeededRandom>(); }
IProgressFactory& GetProgressFactory() { return *Slot<IProgressFactory, NullProgressFactory>(); }

std::unique_ptr<IProfile> InstallProfile(std::unique_ptr<IProfile> p) { return Swap<IProfile, MemoryProfile>(std::move(p)); }
std::unique_ptr<IUi> InstallUi(std::unique_ptr<IUi> u) { return Swap<IUi, ScriptedUi>(std::move(u)); }
std::unique_ptr<IClipboard> InstallClipboard(std::unique_ptr<IClipboard> c) { return Swap<IClipboard, MemoryClipboard>(std::move(c)); }
std::unique_ptr<IClock> InstallClock(std::unique_ptr<IClock> c) { return Swap<IClock, SystemClock>(std::move(c)); }
std::unique_ptr<IRandom15> InstallRandom(std::unique_ptr<IRandom15> r) { return Swap<IRandom15, TimeSeededRandom>(std::move(r)); }
std::unique_ptr<IProgressFactory> InstallProgressFactory(std::unique_ptr<IProgressFactory> f) {
    return Swap<IProgressFactory, NullProgressFactory>(std::move(f));
}
