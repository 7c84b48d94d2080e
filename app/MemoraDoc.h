#pragma once
#include <memory>
#include <string>

#include <wx/docview.h>

#include "app/DocumentContent.h"

class CDocumentData;
class CLesson;

// One open word-list file. Owns its content for its whole life; connects the
// framework's new, open, save and close flows to the content's readers and
// writer, converts ".mra" files on save and keeps " *" at the end of the
// title while the document is modified. Every prompt goes through GetUi().
class CMemoraDoc : public wxDocument {
public:
    static const char* const kConversionNotice;
    static const char* const kTitleMark;  // " *"

    CMemoraDoc();
    ~CMemoraDoc() override;

    CDocumentData* GetDocData() { return content_->Data(); }
    IDocumentContent& Content() { return *content_; }

    // The document-level commands (the table of DocCommands.h acts through
    // these too): a new lesson, selected, with its rename started; the file
    // options starting on a page (0 General, 1 ColorMode); Paste into the
    // single selected stack (nothing without one).
    CLesson* InsertNewLesson();
    void OpenFileOptions(int page);
    void PasteIntoSelectedStack();

    bool OnNewDocument() override;
    // Reads an opened file before the window is made (see the .cpp).
    bool OnCreate(const wxString& path, long flags) override;
    bool OnOpenDocument(const wxString& path) override;
    bool OnSaveDocument(const wxString& path) override;
    bool Save() override;
    bool SaveAs() override;
    bool OnSaveModified() override;
    void Modify(bool modified) override;
    // The framework's name for Modify, as the model calls it.
    void SetModifiedFlag(bool modified) { Modify(modified); }

    // The save with conversion: path empty asks for a name; replace makes the
    // saved name the document's name. False when nothing was saved.
    bool DoSave(const std::string& path, bool replace);

    // True while the document's file is being read: the idle step's checks
    // leave it alone (a box shown by the reader runs the event loop).
    bool IsOpening() const { return opening_; }

    std::string GetPathName() const;
    std::string GetTitleText() const;
    // The document's name: the title without the modified mark (what the
    // model, printed lists and stored forms name the document by).
    std::string GetDocumentName() const;
    // Brings the captions of the document's frames up to date.
    void UpdateFrameTitles();
    // Names a document window (its title and its tab).
    static void SetFrameTitle(wxWindow* frame, const wxString& title);

    // The box that says why Save opens Save As for a read-only file.
    static std::string ReadOnlySaveText(const std::string& path);
    // The box that says why Save opens Save As when nothing is left at the
    // document's path (renamed, deleted, its folder moved or removed).
    static std::string GoneSaveText(const std::string& path);
    // The question before Save As replaces a file that exists.
    static std::string ReplaceQuestionText(const std::string& path);
    // The box that refuses a save onto a file another window has open.
    static std::string OpenElsewhereText(const std::string& path);
    // Whether another open document's file is the file at path.
    bool IsOpenInAnotherWindow(const std::string& path) const;

private:
    // Reads the file into the content; false (its readers have said why)
    // when nothing could be read.
    bool ReadFile(const wxString& path);

    std::unique_ptr<IDocumentContent> content_;
    bool opening_ = false;
    wxString readBeforeWindow_;  // the file OnCreate read
    wxDECLARE_DYNAMIC_CLASS_NO_COPY(CMemoraDoc);
};
