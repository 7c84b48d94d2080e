#pragma once
#include <memory>

#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/Profile.h"
#include "platform/Progress.h"
#include "platform/Ui.h"

// Process-wide platform services. Each has a headless default (in-memory
// settings, a ScriptedUi answering defaults, an in-memory clipboard, the system
// clock, a time-seeded generator, progress without a dialog). The program
// installs the wx implementations at start-up; tests install doubles.
IProfile& GetProfile();
IUi& GetUi();
IClipboard& GetClipboard();
IClock& GetClock();
IRandom15& GetRandom();
IProgressFactory& GetProgressFactory();

// Each installer takes ownership and returns the previous service.
std::unique_ptr<IProfile> InstallProfile(std::unique_ptr<IProfile> p);
std::unique_ptr<IUi> InstallUi(std::unique_ptr<IUi> u);
std::unique_ptr<IClipboard> InstallClipboard(std::unique_ptr<IClipboard> c);
std::unique_ptr<IClock> InstallClock(std::unique_ptr<IClock> c);
std::unique_ptr<IRandom15> InstallRandom(std::unique_ptr<IRandom15> r);
std::unique_ptr<IProgressFactory> InstallProgressFactory(std::unique_ptr<IProgressFactory> f);

// Installs a service for the lifetime of a scope (tests) and puts the previous
// one back afterwards.
template <class T, class Base, std::unique_ptr<Base> (*Install)(std::unique_ptr<Base>)>
class ScopedService {
public:
    template <class... A>
    explicit ScopedService(A&&... a) {
        auto p = std::make_unique<T>(std::forward<A>(a)...);
        obj_ = p.get();
        prev_ = Install(std::move(p));
    }
    ~ScopedService() { Install(std::move(prev_)); }
    T& operator*() { return *obj_; }
    T* operator->() { return obj_; }
private:
    T* obj_;
    std::unique_ptr<Base> prev_;
};
template <class T = MemoryProfile> using ScopedProfile = ScopedService<T, IProfile, InstallProfile>;
template <class T = ScriptedUi> using ScopedUi = ScopedService<T, IUi, InstallUi>;
template <class T = MemoryClipboard> using ScopedClipboard = ScopedService<T, IClipboard, InstallClipboard>;
template <class T = FixedClock> using ScopedClock = ScopedService<T, IClock, InstallClock>;
template <class T = SequenceRandom> using ScopedRandom = ScopedService<T, IRandom15, InstallRandom>;
template <class T = NullProgressFactory> using ScopedProgressFactory = ScopedService<T, IProgressFactory, InstallProgressFactory>;
