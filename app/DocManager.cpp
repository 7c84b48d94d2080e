#include "app/DocManager.h"

#include <sys/stat.h>

#include <wx/filename.h>

#include "persist/FileRules.h"
#include "app/MainFrame.h"
#include "app/MemoraDoc.h"
#include "app/RecentFiles.h"
#include "persist/PathNames.h"
#include "platform/Services.h"
#include "platform/gui/WxPlatform.h"

const char* const CMemoraDocManager::kOpenFilter =
    "All Memora files (*.mra;*.mrm)|*.mra; *.mrm|All Files (*.*)|*.*||";
const char* const CMemoraDocManager::kSaveFilter = "Memora files (*.mrm)|*.mrm|All Files (*.*)|*.*||";

// A run starts without a last folder.
CMemoraDocManager::CMemoraDocManager() : wxDocManager(0, true) { ForgetDialogFolder(); }

namespace {
// The folder of a path that names one; empty for a bare name.
std::string FolderNamedIn(const std::string& path) {
    return path.find('/') == std::string::npos ? std::string() : FolderOfPath(path);
}
}  // namespace

std::string CMemoraDocManager::StartFolder() const {
    if (auto* doc = const_cast<CMemoraDocManager*>(this)->GetCurrentDocument()) {
        std::string folder = FolderNamedIn(PathBytes(doc->GetFilename()));
        struct stat st;
        // A folder moved or removed since: the last folder used instead.
        if (doc->GetDocumentSaved() && !folder.empty() && ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            return folder;
    }
    return LastDialogFolder();
}

bool CMemoraDocManager::DoPromptFileName(std::string& name, const std::string& proposed, bool open,
                                         std::string* dialogName) {
    FileDialogRequest req;
    req.open = open;
    req.title = open ? "Open" : "Save As";
    req.filter = open ? kOpenFilter : kSaveFilter;
    // A bare name starts in the document's folder (else the last one used).
    req.initialPath = proposed;
    if (proposed.find('/') == std::string::npos) {
        const std::string folder = StartFolder();
        if (!folder.empty()) req.initialPath = proposed.empty() ? folder : folder + "/" + proposed;
    }
    req.overwritePrompt = true;
    FileDialogResult res = GetUi().FileDialog(req);
    if (!res.ok || res.Path().empty()) return false;
    name = open ? res.Path() : SaveDialogName(res.Path());
    if (dialogName) *dialogName = res.Path();
    const std::string folder = FolderNamedIn(name);
    if (!folder.empty()) RememberDialogFolder(name);
    return true;
}

void CMemoraDocManager::RemoveFromHistory(const std::string& path) {
    if (!recent_) return;
    const auto& files = recent_->Files();
    const std::string absolute = AbsolutePath(path);
    for (size_t i = 0; i < files.size(); ++i)
        if (files[i] == absolute) {
            RemoveFileFromHistory(i);
            return;
        }
}

wxDocument* CMemoraDocManager::OpenDocumentFile(const std::string& path) {
    if (path.empty()) return nullptr;
    // A relative name is resolved now, against the folder the program runs
    // in: the document and the recent-file list keep the absolute name.
    wxDocument* doc = CreateDocument(WxPath(AbsolutePath(path)), wxDOC_SILENT);
    if (doc) AddFileToHistory(doc->GetFilename());
    return doc;
}

wxDocTemplate* CMemoraDocManager::SelectDocumentPath(wxDocTemplate**, int, wxString& path, long, bool save) {
    std::string name;
    if (!DoPromptFileName(name, std::string(), !save)) return nullptr;
    path = WxPath(name);
    return FindTemplateForPath(path);
}

wxDocTemplate* CMemoraDocManager::SelectDocumentType(wxDocTemplate** templates, int n, bool) {
    // Only the handheld template names new files: New never asks.
    if (handheld_) return handheld_;
    return n > 0 ? templates[0] : nullptr;
}

wxDocTemplate* CMemoraDocManager::FindTemplateForPath(const wxString& path) {
    wxString ext = wxFileName(path).GetExt().Lower();
    if (ext == "mrm" && handheld_) return handheld_;
    if (desktop_) return desktop_;
    return wxDocManager::FindTemplateForPath(path);
}

wxString CMemoraDocManager::MakeNewDocumentName() { return wxString::Format("NewFile%d", newCounter_++); }

void CMemoraDocManager::AddFileToHistory(const wxString& file) {
    if (!recent_ || file.empty()) return;
    // The list outlives the current folder: it holds absolute names only.
    recent_->Add(AbsolutePath(PathBytes(file)));
    if (frame_) frame_->UpdateRecentFileMenus();
}

void CMemoraDocManager::RemoveFileFromHistory(size_t i) {
    if (!recent_) return;
    recent_->Remove(i);
    if (frame_) frame_->UpdateRecentFileMenus();
}

size_t CMemoraDocManager::GetHistoryFilesCount() const { return recent_ ? recent_->Count() : 0; }

wxString CMemoraDocManager::GetHistoryFile(size_t i) const {
    return recent_ && i < recent_->Count() ? WxPath(recent_->Files()[i]) : wxString();
}

CMemoraDoc* CMemoraDocManager::NewDocument() { return dynamic_cast<CMemoraDoc*>(CreateNewDocument()); }
