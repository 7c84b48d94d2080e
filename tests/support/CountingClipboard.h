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
    void Read(const ClipboardFormats& wanted, std::function<void(const ClipboardData&)> done) override {
        if (wanted.text) Note("ReadText");
        if (wanted.entryRecords) Note("ReadEntryRecords");
        if (wanted.html) Note("ReadHtml");
        MemoryClipboard::Read(wanted, std::move(done));
    }

private:
    void Note(const char* what) const {
        if (counting) const_cast<CountingClipboard*>(this)->requests.push_back(what);
    }
};
