#pragma once
#include <functional>
#include <memory>
#include <utility>

#include <string>

#include "commands/DocumentCommands.h"
#include "commands/FileOptions.h"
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

// The real sheet behind the commands: loaded by the command, one attribute's
// language set (to the label's, English unless told) before OK.
template <int Attribute>
struct AttributeLanguageSheet : doccmd::IFileOptionsSheet {
    COptionsPropSheet sheet;
    std::string label = "English (Ansi)";
    void LoadFromDocument(CDocumentData& d, int mode) override { sheet.LoadFromDocument(d, mode); }
    void SetCaption(const std::string&) override {}
    void SetStartPage(int) override {}
    bool DoModal() override {
        std::string labels[4];
        for (int i = 0; i < 4; ++i) labels[i] = sheet.General().GetLanguageLabel(i);
        labels[Attribute] = label;
        sheet.General().SetAttributeLanguageLabels(labels);
        return true;
    }
    void StoreToDocument(CDocumentData& d) override { sheet.StoreToDocument(d); }
};
template <int Attribute>
struct EnglishAttributeSheet : AttributeLanguageSheet<Attribute> {};
