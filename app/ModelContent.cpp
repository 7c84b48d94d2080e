/*
 * Adapts the model's document data to the document-content interface of the framework document
 * CMemoraDoc. The constructor registers the content as the data's document host and the destructor
 * unregisters it, so the data's modified flag, title, path and view refreshes go through to the
 * framework document. Opening, saving and the language checks are handed to free functions that
 * work on data_. MakeModelContent makes the content for a document, and the caller owns it.
 */
#include <wx/app.h>

#include "app/DocumentContent.h"
#include "app/MemoraDoc.h"
#include "lang/CodePage.h"
#include "lang/LanguageTools.h"
#include "model/DocumentData.h"
#include "model/Lesson.h"
#include "persist/DocumentIo.h"
#include "persist/PostOpenChecks.h"
#include "persist/TextFormat.h"
#include "platform/Services.h"

namespace {
// The document content over the model: the framework document is the
// model's document host (modified flag with the title mark, title, path).
class ModelContent : public IDocumentContent, public IDocHost {
public:
    // doc_ is a reference, so the framework document must outlive this content.
    explicit ModelContent(CMemoraDoc& doc) : doc_(doc) { data_.SetDocument(this); }
    // Detaches the host in the body, before the member data_ is destroyed.
    ~ModelContent() override { data_.SetDocument(nullptr); }

    CDocumentData* Data() override { return &data_; }

    // A new document starts with one lesson named "Lesson 1" and the default skills, and it always
    // succeeds.
    bool InitNew() override {
        CLesson* lesson = data_.NewLesson();
        lesson->SetName("Lesson 1", false);
        data_.CreateDefaultSkills();
        return true;
    }

    bool Open(const std::string& path, bool plainXml) override { return OpenDocument(data_, path, plainXml); }

    bool Save(const std::string& path) override { return SaveDocument(data_, path); }

    bool ReadFromTextForm() const override { return data_.GetSourceKind() == source::Text; }
    bool ReadFromForeignXml() const override { return data_.GetSourceKind() == source::ForeignXml; }
    // After a save the source kind is Xml, so both ReadFrom checks above report false from then
    // on.
    void MarkSavedAsContainer() override { data_.SetSourceKind(source::Xml); }

    std::vector<std::string> LessonNames() const override {
        std::vector<std::string> names;
        data_.GetLessonNames(names);
        return names;
    }

    std::string FirstAttributeLanguage() const override { return data_.GetFirstAttributeLanguage(); }

    // The language of the first attribute gives a charset through the language tools, and the
    // charset gives the code page.
    int FirstAttributeCodePage() const override {
        int charset = GetLanguageTools()->GetLanguageCharset(data_.GetFirstAttributeLanguage());
        return CodePageOfCharset(charset);
    }

    // The declined flag lives in this content and is passed on each call, so its value carries
    // from one call to the next.
    void VerifyAttributeLanguages() override { ::VerifyAttributeLanguages(data_, &languageDeclined_); }

    void ActivateFirstAttributeLanguage() override { ::ActivateFirstAttributeLanguage(data_); }

    // IDocHost
    void SetModifiedFlag(bool modified) override { doc_.Modify(modified); }
    bool IsModified() const override { return doc_.IsModified(); }
    std::string GetTitle() const override { return doc_.GetDocumentName(); }
    std::string GetPathName() const override { return doc_.GetPathName(); }
    void UpdateAllViews() override { doc_.UpdateAllViews(); }

private:
    CMemoraDoc& doc_;
    CDocumentData data_;
    bool languageDeclined_ = false;
};
}  // namespace

std::unique_ptr<IDocumentContent> MakeModelContent(CMemoraDoc& doc) { return std::make_unique<ModelContent>(doc); }
