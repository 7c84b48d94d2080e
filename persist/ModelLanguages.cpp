/*
 * Adapts the document model's language queries to the language tools service, asking the service
 * afresh on each call. InstallLanguageToolsForModel registers the adapter as the model's service
 * and hands back the one it replaced.
 */
#include "persist/ModelLanguages.h"

#include <memory>

#include "lang/LanguageTools.h"
#include "model/ViewInterfaces.h"

namespace {
class LanguageToolsModelLanguages : public IModelLanguages {
public:
    std::string GetCurrentLanguageName() const override { return GetLanguageTools()->GetCurrentLanguageName(); }
    bool GetLanguageFont(const std::string& name, FontSpec& font) const override {
        auto tools = GetLanguageTools();
        // An unlisted language gives an empty face with zero height and weight, so nothing from
        // the caller's earlier font survives.
        if (!tools->IsLanguageListed(name)) {
            font = FontSpec();
            font.face.clear();
            font.heightTenths = 0;
            font.weight = 0;
            return false;
        }
        tools->GetLanguageInfo(name, font);
        return true;
    }
};
}  // namespace

std::shared_ptr<IModelLanguages> InstallLanguageToolsForModel() {
    return InstallService<IModelLanguages>(std::make_unique<LanguageToolsModelLanguages>());
}
