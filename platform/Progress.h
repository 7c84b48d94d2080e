#pragma once
#include <memory>
#include <string>

// Progress and Stop for long scans. The GUI shows the "Please wait..." dialog
// with its progress bar and Stop button and pumps events on every Step; the
// core only reports.
class IProgress {
public:
    virtual ~IProgress() = default;
    // Sets the range of the bar (0..total); 0 keeps it indeterminate.
    virtual void SetRange(long long total) = 0;
    // Reports a position and lets the user interface run. Returns false once
    // the user pressed Stop; the scan then ends as if nothing more matched.
    virtual bool Step(long long position) = 0;
    virtual bool Stopped() const = 0;
};

class NullProgress : public IProgress {
public:
    void SetRange(long long) override {}
    bool Step(long long) override { return true; }
    bool Stopped() const override { return false; }
};

// Makes progress reporters; the GUI installs one that opens the wait dialog.
class IProgressFactory {
public:
    virtual ~IProgressFactory() = default;
    virtual std::unique_ptr<IProgress> Create(const std::string& caption) = 0;
};

class NullProgressFactory : public IProgressFactory {
public:
    std::unique_ptr<IProgress> Create(const std::string&) override {
        return std::make_unique<NullProgress>();
    }
};

// Test double: stops after a given number of steps.
class CountingProgress : public IProgress {
public:
    long long stopAfter = -1;   // -1: never
    long long steps = 0, range = 0, last = 0;
    bool stopped = false;
    void SetRange(long long total) override { range = total; }
    bool Step(long long position) override {
        last = position;
        ++steps;
        if (stopAfter >= 0 && steps > stopAfter) stopped = true;
        return !stopped;
    }
    bool Stopped() const override { return stopped; }
};
