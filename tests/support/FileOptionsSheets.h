#pragma once
#include <functional>
#include <memory>
#include <utility>

#include "commands/DocumentCommands.h"
#include "platform/ServiceSlot.h"

// Makes the file-options sheets of a test with the function it is given.
class MadeFileOptionsSheets : public doccmd::IFileOptionsSheets {
public:
    using Make = std::function<std::unique_ptr<doccmd::IFileOptionsSheet>()>;
    explicit MadeFileOptionsSheets(Make make) : make_(std::move(make)) {}
    std::unique_ptr<doccmd::IFileOptionsSheet> MakeSheet() override { return make_(); }

private:
    Make make_;
};

// Installs the maker for a scope.
using ScopedFileOptionsSheets = ScopedService<MadeFileOptionsSheets, doccmd::IFileOptionsSheets>;
