#pragma once
#include "lang/gui/LanguageField.h"

// The language field of the dialogs below the input layer (the Advanced
// script dialog's test area) as a language-aware edit; the shell installs it.
class CStrategyEditFieldFactory : public ILanguageFieldFactory {
public:
    std::unique_ptr<ILanguageField> Make(wxWindow* parent, int id, const wxSize& size) override;
};
