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
std::unique_ptr<IAppCommands>& CommandsSlot() {
    static std::unique_ptr<IAppCommands> p;
    if (!p) p = std::make_unique<RecordingAppCommands>();
    return p;
}
std::unique_ptr<IModelLanguages>& LanguagesSlot() {
    static std::unique_ptr<IModelLanguages> p;
    if (!p) p = std::make_unique<DefaultModelLanguages>();
    return p;
}
}  // namespace

IAppCommands& GetAppCommands() { return *CommandsSlot(); }

std::unique_ptr<IAppCommands> InstallAppCommands(std::unique_ptr<IAppCommands> c) {
    auto prev = std::move(CommandsSlot());
    CommandsSlot() = c ? std::move(c) : std::make_unique<RecordingAppCommands>();
    return prev;
}

IModelLanguages& GetModelLanguages() { return *LanguagesSlot(); }

std::unique_ptr<IModelLanguages> InstallModelLanguages(std::unique_ptr<IModelLanguages> l) {
    auto prev = std::move(LanguagesSlot());
    LanguagesSlot() = l ? std::move(l) : std::make_unique<DefaultModelLanguages>();
    return prev;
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
