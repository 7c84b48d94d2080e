/*
 * Puts the language-aware edit behind the language-field interface: the factory makes a
 * multi-line, bordered edit at language index 0 that takes Return as a line break, and the wrapper
 * passes font, text and code page calls straight to it.
 */
#include "input/gui/StrategyEditField.h"

#include "input/gui/StrategyEdit.h"

namespace {
class StrategyEditField : public ILanguageField {
public:
    StrategyEditField(wxWindow* parent, int id, const wxSize& size)
        : edit_(new CStrategyEdit(parent, id, 0, es::kMultiLine | es::kBorder | es::kWantReturn, wxDefaultPosition,
                                  size)) {}
    wxWindow* Window() override { return edit_; }
    void SetFont(const FontSpec& font) override { edit_->SetFont(font); }
    void SetText(const std::string& text) override { edit_->SetText(text); }
    std::string GetText() const override { return edit_->GetText(); }
    int GetCodePage() const override { return edit_->GetCodePage(); }

private:
    // The wrapper never deletes this edit; as a child window of parent, the parent window destroys
    // it.
    CStrategyEdit* edit_;
};
}  // namespace

std::unique_ptr<ILanguageField> CStrategyEditFieldFactory::Make(wxWindow* parent, int id, const wxSize& size) {
    return std::make_unique<StrategyEditField>(parent, id, size);
}
