#pragma once
#include <string>

#include <wx/docview.h>

class CMainFrame;
class CMemoraDoc;
class CRecentFiles;

// The document manager with the program's own file dialogs (through GetUi()):
// the open filter of both document kinds, the save filter of handheld files
// and the ".mrm" rule of the save dialog. New documents are handheld
// documents; an opened file picks its template by extension.
class CMemoraDocManager : public wxDocManager {
public:
    static const char* const kOpenFilter;
    static const char* const kSaveFilter;

    CMemoraDocManager();

    void SetTemplates(wxDocTemplate* desktop, wxDocTemplate* handheld) {
        desktop_ = desktop;
        handheld_ = handheld;
    }
    wxDocTemplate* DesktopTemplate() const { return desktop_; }
    wxDocTemplate* HandheldTemplate() const { return handheld_; }
    void SetRecentFiles(CRecentFiles* recent) { recent_ = recent; }
    void SetMainFrame(CMainFrame* frame) { frame_ = frame; }

    // The file dialog: name in (proposed) and out; open or save. True when the
    // user confirmed a name. A save name gets ".mrm" appended (see
    // SaveDialogName); dialogName, when given, receives the name the dialog
    // itself returned (the one its overwrite question was about).
    bool DoPromptFileName(std::string& name, const std::string& proposed, bool open,
                          std::string* dialogName = nullptr);

    // The folder a file dialog starts in: the active document's folder, else
    // the folder last used in a file dialog, else empty (the current one).
    std::string StartFolder() const;
    // Removes a path from the recent-file list (no-op when absent).
    void RemoveFromHistory(const std::string& path);

    // A new document as File New makes it; null when none was made.
    CMemoraDoc* NewDocument();
    // Opens a file as the shell or the command line does; the document or null.
    wxDocument* OpenDocumentFile(const std::string& path);

    wxDocTemplate* SelectDocumentPath(wxDocTemplate** templates, int noTemplates, wxString& path,
                                      long flags, bool save = false) override;
    wxDocTemplate* SelectDocumentType(wxDocTemplate** templates, int noTemplates,
                                      bool sort = false) override;
    wxDocTemplate* FindTemplateForPath(const wxString& path) override;
    wxString MakeNewDocumentName() override;
    void AddFileToHistory(const wxString& file) override;
    void RemoveFileFromHistory(size_t i) override;
    size_t GetHistoryFilesCount() const override;
    wxString GetHistoryFile(size_t i) const override;
    void FileHistoryLoad(const wxConfigBase&) override {}
    void FileHistorySave(wxConfigBase&) override {}

private:
    wxDocTemplate* desktop_ = nullptr;
    wxDocTemplate* handheld_ = nullptr;
    CRecentFiles* recent_ = nullptr;
    CMainFrame* frame_ = nullptr;
    int newCounter_ = 1;
};
