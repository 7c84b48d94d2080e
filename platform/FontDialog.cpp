/*
 * Supplies the fallback font dialog, whose ChooseFont returns false at once and leaves the font
 * untouched.
 */
#include "platform/FontDialog.h"

namespace {
class NoFontDialog : public IFontDialog {
public:
    bool ChooseFont(FontSpec&, int, int) override { return false; }
};
}  // namespace

template <>
std::shared_ptr<IFontDialog> MakeDefaultService<IFontDialog>() {
    return std::make_shared<NoFontDialog>();
}
