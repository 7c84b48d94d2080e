#pragma once
#include <array>
#include <optional>
#include <string>

// What one copy puts on the clipboard: any of Unicode text, the program's own
// entry-record bytes and an HTML fragment (UTF-8). Pasting reads them back.
// Entry records are 8-bit text; entryCodePages names the code page of each of
// their four attribute texts (absent when the writer did not say).
struct ClipboardData {
    std::optional<std::u16string> text;
    std::optional<std::string> entryRecords;
    std::optional<std::array<int, 4>> entryCodePages;
    std::optional<std::string> html;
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
    // The rest asks the clipboard's owner now and may wait for its answer:
    // for commands the user runs, and only for a format KnownFormats names
    // (another program's formats are known only once it answered), never for
    // menu or button states.
    virtual bool HasText() const = 0;
    virtual bool HasEntryRecords() const = 0;
    virtual bool HasHtml() const = 0;
    virtual std::optional<std::u16string> GetText() const = 0;
    virtual std::optional<std::string> GetEntryRecords() const = 0;
    virtual std::optional<std::array<int, 4>> GetEntryCodePages() const = 0;
    virtual std::optional<std::string> GetHtml() const = 0;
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
    bool HasText() const override { return data.text.has_value(); }
    bool HasEntryRecords() const override { return data.entryRecords.has_value(); }
    bool HasHtml() const override { return data.html.has_value(); }
    std::optional<std::u16string> GetText() const override { return data.text; }
    std::optional<std::string> GetEntryRecords() const override { return data.entryRecords; }
    std::optional<std::array<int, 4>> GetEntryCodePages() const override { return data.entryCodePages; }
    std::optional<std::string> GetHtml() const override { return data.html; }
};
