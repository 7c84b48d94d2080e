#include "persist/PostOpenChecks.h"

#include <exception>
#include <vector>

#include "lang/CodePage.h"
#include "lang/LanguageTools.h"
#include "model/DocumentData.h"
#include "model/Entry.h"
#include "model/Lesson.h"
#include "model/Stack.h"
#include "persist/TextFormat.h"
#include "persist/XmlForm.h"
#include "platform/Services.h"

const char* const kActiveVerifyTitle = "Active document: Verify Attribute names and languages";

namespace {

std::string Label(int charset) {
    return std::string(charset == 100 ? "" : "Ansi - ") + GetCharsetDisplayName(charset);
}

// Safety net: a chooser that keeps answering Cancel would otherwise hold the
// idle step for ever.

}  // namespace

bool HasUnspecifiedLanguage(const CDocumentData& doc) {
    for (int i = 0; i < 4; ++i)
        if (doc.GetAttributeLanguage(i) == kLegacyNotSpecified) return true;
    return false;
}

bool HasUndefinedLanguage(const CDocumentData& doc) {
    auto tools = GetLanguageTools();
    for (int i = 0; i < 4; ++i)
        if (!tools->IsLanguageListed(doc.GetAttributeLanguage(i))) return true;
    return false;
}

std::string CharsetQuestionText(int i, const std::string& attributeName, int stored, int present) {
    return "The attribute No. " + std::to_string(i + 1) + " (" + attributeName + ") is encoded with '" +
           Label(stored) + "', but the\ncorresponding language in this installation is set to '" +
           Label(present) + "'.\n" + "Do you want to convert the text to '" + Label(present) + "' now?\n";
}

void CheckAttributeCharsets(CDocumentData& doc) {
    for (int i = 0; i < 4; ++i) {
        auto tools = GetLanguageTools();
        const std::string language = doc.GetAttributeLanguage(i);
        // A language this installation does not define has no character set
        // to convert to: converting would turn every non-Western character
        // into '?'.
        if (!tools->IsLanguageListed(language)) continue;
        const int present = tools->GetLanguageCharset(language);
        const int stored = doc.GetAttributeCharset(i);
        if (present == stored) continue;
        if (doc.GetSourceKind() == source::Text && stored == 0) continue;
        const int answer = GetUi().MessageBox(CharsetQuestionText(i, doc.GetAttributeName(i), stored, present),
                                              "Confirm conversion", ui::YesNo, ui::Question);
        if (answer != ui::IdYes) continue;
        const int from = CodePageOfCharset(stored);
        const int to = CodePageOfCharset(present);
        // Converted into copies first; the texts change only when every one
        // of them converted.
        std::vector<std::pair<CEntry*, std::string>> converted;
        try {
            for (CLesson* lesson : doc.GetLessons())
                for (CStack* stack : lesson->GetStacks())
                    for (CEntry* e : stack->GetEntries())
                        converted.emplace_back(e, ConvertFromWide(ConvertToWide(e->GetAttr(i), from), to));
        } catch (const std::exception& ex) {
            GetUi().MessageBox(ex.what(), "Error", ui::OK, ui::Error);
            continue;
        }
        for (auto& [e, text] : converted) e->SetAttr(i, text);
        doc.SetAttributeCharset(i, present);
        doc.SetModified(true);
    }
}

void VerifyAttributeLanguages(CDocumentData& doc, bool* languageDeclined) {
    // One question for attributes without a language. A user who cancels the
    // choice is not asked again for this document: the idle step would
    // otherwise bring the box and the dialog back at once, without end.
    if (HasUnspecifiedLanguage(doc) && !(languageDeclined && *languageDeclined)) {
        GetUi().MessageBox(
            "This file contains attributes without language defintions.\nPlease select the correct language in "
            "the next dialog.",
            "No language specified!", ui::OK, ui::Warning);
        std::string name;
        bool chosen = GetLanguageTools()->EditLanguages(name, 1, nullptr);
        if (chosen && name.empty()) name = GetLanguageTools()->GetCurrentLanguageName();
        if (chosen && !name.empty())
            for (int i = 0; i < 4; ++i)
                if (doc.GetAttributeLanguage(i) == kLegacyNotSpecified) doc.SetAttributeLanguage(i, name);
        doc.Refresh(true, true);
        doc.SetModified(true);
        doc.CreateAttributeFonts();
        doc.ClearSkills();
        doc.CreateDefaultSkills();
        if (HasUnspecifiedLanguage(doc)) {
            if (languageDeclined) *languageDeclined = true;
            return;
        }
    }
    if (HasUnspecifiedLanguage(doc)) return;
    if (HasUndefinedLanguage(doc) && doc.IsLanguagesCheckPending()) {
        AttributeVerification v;
        for (int i = 0; i < 4; ++i) {
            v.names[i] = doc.GetAttributeName(i);
            v.languages[i] = doc.GetAttributeLanguage(i);
        }
        if (GetAttributeVerifier().Verify(kActiveVerifyTitle, doc, v)) {
            doc.SetAttrNames(v.names[0], v.names[1], v.names[2], v.names[3]);
            // The stored character sets say how the texts are encoded; they
            // stay until the conversion below changes them, so that a new
            // language is offered a conversion instead of silently
            // relabelling the texts.
            int stored[4];
            for (int i = 0; i < 4; ++i) stored[i] = doc.GetAttributeCharset(i);
            doc.SetAttrLanguages(v.languages[0], v.languages[1], v.languages[2], v.languages[3]);
            for (int i = 0; i < 4; ++i) doc.SetAttributeCharset(i, stored[i]);
            CheckAttributeCharsets(doc);
            doc.Refresh(true, true);
            doc.SetModified(true);
        }
        doc.SetLanguagesCheckPending(false);
    }
    if (!doc.AreCharsetsCompared()) {
        CheckAttributeCharsets(doc);
        doc.SetCharsetsCompared(true);
    }
}

void ActivateFirstAttributeLanguage(CDocumentData& doc) {
    auto tools = GetLanguageTools();
    const std::string first = doc.GetFirstAttributeLanguage();
    if (first == tools->GetCurrentLanguageName()) return;
    const int n = tools->FindLanguageIndex(first);
    if (n >= 1) GetAppCommands().PostCommand(40100 + n);
}
