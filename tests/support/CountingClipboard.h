#pragma once
#include <string>
#include <vector>

#include "platform/Clipboard.h"

// An in-memory clipboard that records every request that would ask the
// clipboard's owner (and on the desktop may wait for its answer), while
// `counting` is set.
class CountingClipboard : public MemoryClipboard {
public:
    bool counting = false;
    std::vector<std::string> requests;
    // Looks at the formats known to be there (they ask the owner nothing):
    // every auto paste of the dictionary window takes one.
    mutable int formatLooks = 0;

    ClipboardFormats KnownFormats() const override {
        if (counting) ++formatLooks;
        return MemoryClipboard::KnownFormats();
    }
    bool HasText() const override { return Note("HasText"), MemoryClipboard::HasText(); }
    bool HasEntryRecords() const override { return Note("HasEntryRecords"), MemoryClipboard::HasEntryRecords(); }
    bool HasHtml() const override { return Note("HasHtml"), MemoryClipboard::HasHtml(); }
    std::optional<std::u16string> GetText() const override { return Note("GetText"), MemoryClipboard::GetText(); }
    std::optional<std::string> GetEntryRecords() const override {
        return Note("GetEntryRecords"), MemoryClipboard::GetEntryRecords();
    }
    std::optional<std::array<int, 4>> GetEntryCodePages() const override {
        return Note("GetEntryCodePages"), MemoryClipboard::GetEntryCodePages();
    }
    std::optional<std::string> GetHtml() const override { return Note("GetHtml"), MemoryClipboard::GetHtml(); }

private:
    void Note(const char* what) const {
        if (counting) const_cast<CountingClipboard*>(this)->requests.push_back(what);
    }
};
