#pragma once
#include <memory>
#include <string>

#include <wx/gdicmn.h>

#include "platform/FontSpec.h"
#include "platform/ServiceSlot.h"

class wxWindow;

// A multi-line field for text of one language, typed in the language's own
// script where the program can: the shell installs the input layer's
// language-aware edit; by default it is a plain text field. Its text is
// 8-bit text in the code page of its font.
class ILanguageField {
public:
    virtual ~ILanguageField() = default;
    virtual wxWindow* Window() = 0;
    virtual void SetFont(const FontSpec& font) = 0;
    virtual void SetText(const std::string& text) = 0;
    virtual std::string GetText() const = 0;
    virtual int GetCodePage() const = 0;
};

class ILanguageFieldFactory {
public:
    virtual ~ILanguageFieldFactory() = default;
    // A field made as a child of parent; the parent's window owns it, the
    // answer only speaks for it.
    virtual std::unique_ptr<ILanguageField> Make(wxWindow* parent, int id, const wxSize& size) = 0;
};
template <>
std::shared_ptr<ILanguageFieldFactory> MakeDefaultService<ILanguageFieldFactory>();
