/*
 * Supplies the model's headless service defaults: a command sink that drops every posted command,
 * and a language table that answers only for English.
 */
#include "model/ViewInterfaces.h"

#include "lang/TextWalk.h"


namespace {
class NullAppCommands : public IAppCommands {
public:
    void PostCommand(int) override {}
};
}  // namespace

template <> std::shared_ptr<IAppCommands> MakeDefaultService<IAppCommands>() {
    return std::make_shared<NullAppCommands>();
}

template <> std::shared_ptr<IModelLanguages> MakeDefaultService<IModelLanguages>() {
    return std::make_shared<DefaultModelLanguages>();
}

bool DefaultModelLanguages::GetLanguageFont(const std::string& name, FontSpec& font) const {
    // The font is reset first, so an unknown name returns false with a zero-filled font. The name
    // match ignores ASCII case, so "english" also gets Arial.
    font = FontSpec{};
    font.face.clear();
    font.heightTenths = 0;
    font.weight = 0;
    // Language names are held in the ANSI code page.
    if (!CTextWalk(0).EqualsIgnoringAsciiCase(name, "English")) return false;
    font.face = "Arial";
    font.heightTenths = 140;
    font.weight = 400;
    font.charset = 0;
    return true;
}
