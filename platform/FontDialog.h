#pragma once
#include <memory>

#include "platform/FontSpec.h"
#include "platform/ServiceSlot.h"

// The font dialog: the user picks a face, style and size for a font.
class IFontDialog {
public:
    virtual ~IFontDialog() = default;
    // Starts on font; on OK writes the choice (sizes between minPoints and
    // maxPoints; the character set stays the font's) and returns true.
    virtual bool ChooseFont(FontSpec& font, int minPoints, int maxPoints) = 0;
};
// Default: every choice is cancelled.
template <> std::shared_ptr<IFontDialog> MakeDefaultService<IFontDialog>();
