/*
 * Supplies the default ILanguageField: a plain multi-line wxTextCtrl whose 8-bit text is converted
 * through the code page of the last font set. MakeDefaultService returns the factory that makes
 * it.
 */
#include "lang/gui/LanguageField.h"

#include <wx/textctrl.h>

#include "lang/CodePage.h"
#include "lang/gui/AttributeTextWx.h"
#include "platform/gui/WxPlatform.h"

namespace {
class PlainField : public ILanguageField {
public:
    PlainField(wxWindow* parent, int id, const wxSize& size)
        : ctrl_(new wxTextCtrl(parent, id, wxString(), wxDefaultPosition, size, wxTE_MULTILINE)) {}
    wxWindow* Window() override { return ctrl_; }
    void SetFont(const FontSpec& font) override {
        font_ = font;
        ctrl_->SetFont(MakeFont(font));
    }
    void SetText(const std::string& text) override {
        wxString value = AttributeTextToWx(text, GetCodePage());
        // The control holds LF line ends while stored text uses CR LF, so SetText and GetText swap
        // them in opposite directions.
        value.Replace("\r\n", "\n");
        // ChangeValue, unlike SetValue, sends no text-changed event.
        ctrl_->ChangeValue(value);
    }
    std::string GetText() const override {
        wxString value = ctrl_->GetValue();
        value.Replace("\n", "\r\n");
        return AttributeTextFromWx(value, GetCodePage());
    }
    // The code page follows font_, so SetFont should come before SetText or GetText.
    int GetCodePage() const override { return CodePageOfFont(&font_); }

private:
    // The parent window owns ctrl_ and deletes it; this object does not.
    wxTextCtrl* ctrl_;
    FontSpec font_;
};

class PlainFieldFactory : public ILanguageFieldFactory {
public:
    std::unique_ptr<ILanguageField> Make(wxWindow* parent, int id, const wxSize& size) override {
        return std::make_unique<PlainField>(parent, id, size);
    }
};
}  // namespace

template <>
std::shared_ptr<ILanguageFieldFactory> MakeDefaultService<ILanguageFieldFactory>() {
    return std::make_shared<PlainFieldFactory>();
}
