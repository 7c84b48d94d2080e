#pragma once
#include <memory>
#include <string>

#include "platform/ServiceSlot.h"

// The desktop's shell: opens web pages, mail addresses and local pages in the
// programs the user chose for them. Reports nothing about what happened next.
class IShell {
public:
    virtual ~IShell() = default;
    // False when no program could be asked to open it.
    virtual bool OpenUrl(const std::string& url) = 0;
};
// Default: opens nothing.
template <> std::shared_ptr<IShell> MakeDefaultService<IShell>();
