#include "model/ViewInterfaces.h"


namespace {
bool EqualsNoCaseAscii(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}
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
    font = FontSpec{};
    font.face.clear();
    font.heightTenths = 0;
    font.weight = 0;
    if (!EqualsNoCaseAscii(name, "English")) return false;
    font.face = "Arial";
    font.heightTenths = 140;
    font.weight = 400;
    font.charset = 0;
    return true;
}
