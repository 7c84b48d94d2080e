// Pinyin is written in the Chinese (GB2312) font of its language: its
// tone-marked vowels must come out as letters, not blanks, while the Chinese
// characters keep their face.
#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/fontenum.h>
#include <wx/image.h>

#include "platform/FontSpec.h"
#include "platform/gui/WxPlatform.h"

namespace {

// Dark pixels of the text drawn black on white.
int Ink(const wxFont& font, const wxString& text) { return InkOfText(font, text, wxSize(200, 60)); }

TEST(PinyinFont, ToneMarkedVowelsOfEveryToneAreDrawn) {
    if (!wxFontEnumerator::IsValidFacename("DejaVu Sans")) GTEST_SKIP() << "no Latin face with tone marks";
    FontSpec spec;
    spec.face = "NSimSun";
    spec.charset = 134;
    spec.heightTenths = 140;
    const wxFont font = MakeFont(spec);
    // Each vowel on its own: a blank glyph leaves no ink.
    for (const wchar_t* vowel : {L"\u0101", L"\u00e1", L"\u01ce", L"\u00e0", L"\u01d0", L"\u01d2", L"\u01d4",
                                 L"\u01da", L"\u011b"})
        EXPECT_GT(Ink(font, vowel), 5) << wxString(vowel).utf8_str();
    // Chinese characters still come out.
    EXPECT_GT(Ink(font, L"\u6c49\u5b57"), 20);
}

}  // namespace
