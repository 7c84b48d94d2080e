#pragma once
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/Questions.h"

// What one copy puts on the clipboard: any of Unicode text, the program's own
// entry-record bytes and an HTML fragment (UTF-8). Pasting reads them back.
// Entry records are 8-bit text; entryCodePages names the code page of each of
// their four attribute texts (absent when the writer did not say).
struct ClipboardData {
    std::optional<std::u16string> text;
    std::optional<std::string> entryRecords;
    std::optional<std::array<int, 4>> entryCodePages;
    std::optional<std::string> html;
    // The owner neither sent a format asked for nor refused it before the
    // read gave up: what the clipboard holds is not known (the absent
    // formats may be there). An owner that refuses, or has no such format,
    // leaves this false.
    bool unanswered = false;
};

// The formats the clipboard holds.
struct ClipboardFormats {
    bool text = false;
    bool entryRecords = false;
    bool html = false;
};

class IClipboard {
public:
    virtual ~IClipboard() = default;
    // Replaces the clipboard's whole content; false when it cannot be opened.
    virtual bool Set(const ClipboardData& data) = 0;
    // The formats last known to be on the clipboard, answered at once without
    // asking the clipboard's owner. Menu and button states use this: they are
    // updated inside every modal run, a native dialog's too, where a request
    // that waits for the owner stalls the dialog. Kept current by the
    // clipboard's change notices and at once by this program's own writes.
    virtual ClipboardFormats KnownFormats() const = 0;
    // Asks the clipboard's owner for the formats named in wanted (entry
    // records bring their code pages along) and returns at once: done runs
    // once, later, from the event loop (at once for a clipboard held in
    // memory), with what the owner sent. A format the owner did not send
    // within about a second is absent, as on an empty clipboard (the data
    // says unanswered), and its late answer is dropped: another program may never answer, or go away
    // while it sends. For commands the user runs and timer polls, and only for
    // formats KnownFormats names, never for menu or button states.
    virtual void Read(const ClipboardFormats& wanted, std::function<void(const ClipboardData&)> done) = 0;
};

class MemoryClipboard : public IClipboard {
public:
    ClipboardData data;
    bool failSet = false;
    int setCount = 0;
    bool Set(const ClipboardData& d) override {
        if (failSet) return false;
        data = d;
        ++setCount;
        return true;
    }
    ClipboardFormats KnownFormats() const override {
        return {data.text.has_value(), data.entryRecords.has_value(), data.html.has_value()};
    }
    void Read(const ClipboardFormats& wanted, std::function<void(const ClipboardData&)> done) override {
        done(Wanted(data, wanted));
    }
    bool HasText() const { return data.text.has_value(); }
    bool HasEntryRecords() const { return data.entryRecords.has_value(); }
    bool HasHtml() const { return data.html.has_value(); }
    std::optional<std::u16string> GetText() const { return data.text; }
    std::optional<std::string> GetEntryRecords() const { return data.entryRecords; }
    std::optional<std::array<int, 4>> GetEntryCodePages() const { return data.entryCodePages; }
    std::optional<std::string> GetHtml() const { return data.html; }
    // Of data, the formats named in wanted.
    static ClipboardData Wanted(const ClipboardData& data, const ClipboardFormats& wanted) {
        ClipboardData got;
        if (wanted.text) got.text = data.text;
        if (wanted.entryRecords) {
            got.entryRecords = data.entryRecords;
            got.entryCodePages = data.entryCodePages;
        }
        if (wanted.html) got.html = data.html;
        return got;
    }
};

// The reads of one place of the program (a window's Paste, a timer's poll):
// while its read waits, a second one is not started (a key pressed twice
// pastes once), and a read whose place is gone (the reader destroyed with its
// window, or cancelled) brings nothing. What arrives while a question opened
// after the read was asked for (a box, dialog or menu) is still open waits
// until it has closed: nothing lands behind a question.
class ClipboardReader {
public:
    // The questions open when the read was asked for.
    static constexpr int kAsAsked = -1;
    // Whatever is open: the caller decides where the data goes.
    static constexpr int kAnyDepth = 1 << 30;
    ClipboardReader() = default;
    ~ClipboardReader() { Cancel(); }
    ClipboardReader(const ClipboardReader&) = delete;
    ClipboardReader& operator=(const ClipboardReader&) = delete;
    // Reads as IClipboard::Read does; false, and done never runs, while an
    // earlier read of this reader waits. done runs once at most landAt
    // questions are open (kAsAsked: those open now; a poll of a timer says
    // 0, the main window's own level).
    bool Read(IClipboard& clipboard, const ClipboardFormats& wanted, std::function<void(const ClipboardData&)> done,
              int landAt = kAsAsked) {
        if (Waiting()) return false;
        auto state = std::make_shared<State>();
        state_ = state;
        const int depth = landAt == kAsAsked ? questions::Depth() : landAt;
        clipboard.Read(wanted, [state, depth, done = std::move(done)](const ClipboardData& data) {
            if (state->cancelled || !state->waiting) return;
            questions::WhenAtMost(depth, [state, done, data] {
                if (state->cancelled || !state->waiting) return;
                state->waiting = false;
                done(data);
            });
        });
        return true;
    }
    bool Waiting() const { return state_ && state_->waiting && !state_->cancelled; }
    // Drops the answer of the read that waits.
    void Cancel() {
        if (state_) state_->cancelled = true;
        state_.reset();
    }

private:
    struct State {
        bool waiting = true;
        bool cancelled = false;
    };
    std::shared_ptr<State> state_;
};
