#pragma once
#include <memory>
#include <utility>

// Process-wide services, one slot per interface. The shell installs the real
// implementations at start-up and takes them down at exit; until a service is
// installed, the slot serves the interface's default, which does nothing
// visible. A service is held by shared pointer so one object can serve several
// interfaces and a caller can keep it alive while another is installed.
//
// Each interface declares its default next to itself and defines it in one
// .cpp file:
//     template <> std::shared_ptr<IFoo> MakeDefaultService<IFoo>();
template <class I>
std::shared_ptr<I> MakeDefaultService();

template <class I>
class ServiceSlot {
public:
    static I& Get() { return *Shared(); }
    static std::shared_ptr<I> Shared() {
        if (std::shared_ptr<I>& s = Slot()) return s;
        return Default();
    }
    // Installs a service (null puts back the default) and returns the
    // previous one (null when the default was in place). The default is made
    // once and kept, so putting it back gives the same object again.
    static std::shared_ptr<I> Install(std::shared_ptr<I> service) {
        std::swap(service, Slot());
        return service;
    }
    // Whether a service other than the default is installed.
    static bool IsInstalled() { return Slot() != nullptr; }

private:
    static std::shared_ptr<I>& Default() {
        static std::shared_ptr<I> fallback;
        if (!fallback) fallback = MakeDefaultService<I>();
        return fallback;
    }
    static std::shared_ptr<I>& Slot() {
        static std::shared_ptr<I> slot;
        return slot;
    }
};

template <class I>
I& GetService() {
    return ServiceSlot<I>::Get();
}

template <class I>
std::shared_ptr<I> InstallService(std::shared_ptr<I> service) {
    return ServiceSlot<I>::Install(std::move(service));
}

// Installs a service for the lifetime of the object, then puts back the one
// that was there before (tests use it).
template <class I>
class ScopedInstall {
public:
    explicit ScopedInstall(std::shared_ptr<I> service)
        : service_(service), previous_(ServiceSlot<I>::Install(std::move(service))) {}
    ~ScopedInstall() { ServiceSlot<I>::Install(std::move(previous_)); }
    ScopedInstall(const ScopedInstall&) = delete;
    ScopedInstall& operator=(const ScopedInstall&) = delete;

private:
    std::shared_ptr<I> service_;
    std::shared_ptr<I> previous_;
};

// Makes a T from the arguments and installs it as the I service for the
// lifetime of the object (tests), then puts the previous one back.
template <class T, class I>
class ScopedService {
public:
    template <class... A>
    explicit ScopedService(A&&... a)
        : obj_(std::make_shared<T>(std::forward<A>(a)...)), install_(obj_) {}
    T& operator*() { return *obj_; }
    T* operator->() { return obj_.get(); }

private:
    std::shared_ptr<T> obj_;
    ScopedInstall<I> install_;
};
