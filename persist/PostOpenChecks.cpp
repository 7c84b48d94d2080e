#include "persist/PostOpenChecks.h"
#include "platform/BoxDefaults.h"

#include <exception>
#include <vector>

#include "lang/AttributeText.h"
#include "lang/CodePage.h"
#include "lang/LanguageTools.h"
#include "lang/NameText.h"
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
    return "The attribute No. " + std::to_string(i + 1) + " (" + QuotedForBox(attributeName) + ") is encoded with '" +
           Label(stored) + "', but the\ncorresponding language in this installation is set to '" +
           Label(present) + "'.\n" + "Do you want to convert the text to '" + Label(present) + "' now?\n";
}

namespace {
bool g_nameDocumentInQuestions = false;

std::string DocumentName(const CDocumentData& doc) {
    std::string name = doc.GetTitle(true);
    if (name.empty()) name = doc.GetPathName();
    return name;
}
}  // namespace

ScopedNamedConversionQuestions::ScopedNamedConversionQuestions() : previous_(g_nameDocumentInQuestions) {
    g_nameDocumentInQuestions = true;
}
ScopedNamedConversionQuestions::~ScopedNamedConversionQuestions() { g_nameDocumentInQuestions = previous_; }

std::string CharsetLossText(int i, const std::string& attributeName, int present, size_t entries,
                            const std::string& character, const std::string& document, const std::string& storedAs) {
    return "In '" + QuotedForBox(document) + "', " + std::to_string(entries) + (entries == 1 ? " entry" : " entries") +
           " of attribute No. " + std::to_string(i + 1) + " (" + QuotedForBox(attributeName) + ") " +
           (entries == 1 ? "holds" : "hold") + " characters that '" + Label(present) +
           "' cannot hold, the first being \"" + character + "\".\nConverted, it becomes \"" + storedAs +
           "\", and any other such character a like character or \"?\".\n\n" +
           "Convert anyway? No leaves the texts as they are.";
}

std::string CharsetFailureText(int i, const std::string& attributeName, int codePage, const std::string& document) {
    return "The texts of attribute No. " + std::to_string(i + 1) + " (" + QuotedForBox(attributeName) + ") in '" + QuotedForBox(document) +
           "' cannot be converted: code page " + std::to_string(ResolveCodePage(codePage)) +
           " cannot be opened on this system.\nThe texts stay as they are.";
}

namespace {
// UTF-7 gives some ASCII characters ("+") another meaning.
constexpr int kUtf7CodePage = 65000;

bool HoldsOnlyAscii(const CDocumentData& doc, int i) {
    for (const CLesson* lesson : doc.GetLessons())
        for (const CStack* stack : lesson->GetStacks())
            for (const CEntry* e : stack->GetEntries())
                for (unsigned char c : e->GetAttr(i))
                    if (c >= 0x80) return false;
    return true;
}
}  // namespace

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
        // Texts that read the same in either character set (ASCII only, or
        // none at all) have nothing to convert: the attribute takes the
        // language's character set without a question, so that what is
        // typed into it later is stored in that language's code page. The
        // texts are unchanged, and so is the document.
        if (HoldsOnlyAscii(doc, i) && CodePageOfCharset(stored) != kUtf7CodePage &&
            CodePageOfCharset(present) != kUtf7CodePage) {
            doc.SetAttributeCharset(i, present);
            continue;
        }
        std::string question = CharsetQuestionText(i, NameToUtf8(doc.GetAttributeName(i)), stored, present);
        // Propagate File Options asks about several documents in a row.
        if (g_nameDocumentInQuestions) question = "Document '" + DocumentName(doc) + "':\n" + question;
        const int answer = GetUi().MessageBox(question, "Confirm conversion", ui::YesNo, ui::Question);
        if (answer != ui::IdYes) continue;
        const int from = CodePageOfCharset(stored);
        const int to = CodePageOfCharset(present);
        // A code page that cannot be opened converts nothing: reported once,
        // the texts and their character set stay.
        if (!IsCodePageAvailable(from) || !IsCodePageAvailable(to)) {
            GetUi().MessageBox(
                CharsetFailureText(i, NameToUtf8(doc.GetAttributeName(i)), IsCodePageAvailable(from) ? to : from, DocumentName(doc)),
                "Error", ui::OK, ui::Error);
            continue;
        }
        // Converted into copies first; the texts change only when every one
        // of them converted and the user accepted what the new code page
        // cannot hold.
        std::vector<std::pair<CEntry*, std::string>> converted;
        size_t lossy = 0;
        std::string firstLost;
        try {
            for (CLesson* lesson : doc.GetLessons())
                for (CStack* stack : lesson->GetStacks())
                    for (CEntry* e : stack->GetEntries()) {
                        const std::u16string wide = AttributeTextToUtf16(e->GetAttr(i), from);
                        bool held = false;
                        std::string text = AttributeTextFromUtf16Held(wide, to, &held);
                        if (!held) {
                            if (lossy++ == 0) firstLost = FirstUnstorableCharacter(Utf16ToUtf8(wide), to);
                        }
                        converted.emplace_back(e, std::move(text));
                    }
        } catch (const std::exception& ex) {
            GetUi().MessageBox(ex.what(), "Error", ui::OK, ui::Error);
            continue;
        }
        if (lossy > 0 &&
            GetUi().MessageBox(CharsetLossText(i, NameToUtf8(doc.GetAttributeName(i)), present, lossy, firstLost,
                                               DocumentName(doc), StoredFormOf(firstLost, to)),
                               "Confirm conversion", ui::YesNo | ui::DefaultNo, ui::Warning) != ui::IdYes)
            continue;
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
        bool chosenFor[4] = {false, false, false, false};
        if (chosen && !name.empty())
            for (int i = 0; i < 4; ++i)
                if (doc.GetAttributeLanguage(i) == kLegacyNotSpecified) {
                    doc.SetAttributeLanguage(i, name);
                    chosenFor[i] = true;
                }
        doc.Refresh(true, true);
        doc.SetModified(true);
        doc.CreateAttributeFonts();
        // Texts that had no language are taken to be in the chosen one; the
        // other attributes keep the character set of their texts.
        for (int i = 0; i < 4; ++i)
            if (chosenFor[i]) doc.LabelAttributeCharset(i);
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
            for (int i = 0; i < 4; ++i) doc.SetAttributeLanguage(i, v.languages[i]);
            doc.CreateAttributeFonts();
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
