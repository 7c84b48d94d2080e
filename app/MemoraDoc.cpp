#include "app/MemoraDoc.h"
#include "platform/BoxDefaults.h"

#include <sys/stat.h>

#include <cerrno>

#include "app/ChildFrame.h"
#include "app/DocCommands.h"
#include "app/DocManager.h"
#include "persist/FileRules.h"
#include "app/FindEntriesDlg.h"
#include "widgets/Ids.h"
#include "app/MainFrame.h"
#include "commands/DocumentCommands.h"
#include "model/CommandHost.h"
#include "model/DocumentData.h"
#include "persist/FileIo.h"
#include "platform/Services.h"
#include "platform/gui/WxPlatform.h"
#include "platform/Utf8.h"
#include "persist/PathNames.h"

namespace {
// The folder part of a path ("." for a bare name).
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : path.substr(0, slash);
}
bool IsExistingFolder(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(CMemoraDoc, wxDocument);

const char* const CMemoraDoc::kConversionNotice =
    "This file will be saved using a newer file format.\n\n"
    "The new extension '.mrm' will be appended to the full\n"
    "name of the file, and a backup copy of the original file\n"
    "with the extension '.oldformat' will be created.\n";
const char* const CMemoraDoc::kTitleMark = " *";

CMemoraDoc::CMemoraDoc() : content_(MakeModelContent(*this)) {
    // The document commands of the menus, toolbars and keys act on this content.
    BindDocumentCommands(*this, [this] { return GetDocData(); });
    // The Find dialog over this document, owned by its window so that it
    // closes with the document.
    // One dialog over the main window that follows the active document.
    Bind(wxEVT_MENU, [this](wxCommandEvent&) {
        CDocumentData* data = GetDocData();
        if (!data) return;
        CMainFrame* main = GetMainFrame();
        if (!main) {
            ShowFindEntriesDialog(GetDocumentWindow(), data);
            return;
        }
        ShowFindEntriesDialog(main, data, [] {
            CMainFrame* frame = GetMainFrame();
            CMemoraDoc* active = frame ? frame->GetActiveDocument() : nullptr;
            return active ? active->GetDocData() : nullptr;
        });
    }, ids::WxId(ids::FindEntries));
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) {
        CDocumentData* data = GetDocData();
        e.Enable(data && !data->GetLessons().empty());
    }, ids::WxId(ids::FindEntries));
}

CMemoraDoc::~CMemoraDoc() {
    // A training window working on this document closes before the content goes.
    if (content_ && content_->Data()) GetService<ITrainingHost>().DocumentClosing(*content_->Data());
}

CLesson* CMemoraDoc::InsertNewLesson() {
    CDocumentData* data = GetDocData();
    return data ? doccmd::InsertNewLesson(*data) : nullptr;
}

void CMemoraDoc::OpenFileOptions(int page) {
    if (CDocumentData* data = GetDocData()) doccmd::OpenFileOptions(*data, page);
}

void CMemoraDoc::PasteIntoSelectedStack() {
    if (CDocumentData* data = GetDocData()) doccmd::PasteIntoSelectedStack(*data);
}

std::string CMemoraDoc::GetPathName() const { return PathBytes(GetFilename()); }
std::string CMemoraDoc::GetTitleText() const { return Utf8(GetTitle()); }

std::string CMemoraDoc::GetDocumentName() const {
    std::string title = GetTitleText();
    const std::string mark = kTitleMark;
    if (IsModified() && title.size() >= mark.size() && title.compare(title.size() - mark.size(), mark.size(), mark) == 0)
        title.erase(title.size() - mark.size());
    return title;
}

bool CMemoraDoc::OnNewDocument() {
    if (!wxDocument::OnNewDocument()) return false;
    if (!content_->InitNew()) return false;
    // The views heard of the new file before its first lesson existed: they
    // lay out its rows now, as for an opened file.
    UpdateAllViews();
    return true;
}

bool CMemoraDoc::OnCreate(const wxString& path, long flags) {
    // An opened file is read before the document gets its window: a file
    // that does not open leaves no empty window behind its box, and the
    // window the user was in stays the active one.
    if (!(flags & wxDOC_NEW) && !path.empty()) {
        if (!ReadFile(path)) return false;
        readBeforeWindow_ = path;
    }
    return wxDocument::OnCreate(path, flags);
}

bool CMemoraDoc::ReadFile(const wxString& path) {
    std::string p = PathBytes(path);
    bool plainXml = GetUi().IsCtrlDown();
    bool ok = false;
    {
        WaitCursor wait;
        opening_ = true;
        ok = content_->Open(p, plainXml);
        opening_ = false;
    }
    // Nothing was read: no check may run on it and closing must not ask.
    if (!ok) wxDocument::Modify(false);
    return ok;
}

bool CMemoraDoc::OnOpenDocument(const wxString& path) {
    // Read already when the window was made (see OnCreate).
    const bool read = !readBeforeWindow_.empty() && readBeforeWindow_ == path;
    readBeforeWindow_.clear();
    if (!read && !ReadFile(path)) return false;
    std::string p = PathBytes(path);
    // Names and languages corrected while the file was read (the opening
    // verification) are changes the user has not saved: they keep the
    // document modified, so that closing asks.
    const bool corrected = IsModified();
    SetFilename(path, false);
    // A name that is not UTF-8 shows U+FFFD for each such byte.
    SetTitle(Wx(ShownUtf8(FileNameOfPath(p))));
    SetDocumentSaved(true);
    wxDocument::Modify(false);
    if (corrected) Modify(true);
    UpdateFrameTitles();
    UpdateAllViews();
    // The loaded document's frame follows its first attribute's language.
    for (auto* node = GetViews().GetFirst(); node; node = node->GetNext())
        if (auto* frame = dynamic_cast<CChildFrame*>(static_cast<wxView*>(node->GetData())->GetFrame()))
            frame->OnDocumentChanged();
    return true;
}

bool CMemoraDoc::OnSaveDocument(const wxString& path) {
    bool ok;
    {
        WaitCursor wait;
        ok = content_->Save(PathBytes(path));
    }
    if (ok) Modify(false);
    return ok;
}

bool CMemoraDoc::DoSave(const std::string& path, bool replace) {
    const bool overItself = path == GetPathName();
    const SavePlan plan =
        PlanSave(path, overItself && content_->ReadFromTextForm(), overItself && content_->ReadFromForeignXml());
    const bool convert = plan.convert;
    std::string newName = plan.name;
    if (convert) GetUi().MessageBox(kConversionNotice, "File format conversion", ui::OK, ui::Information);
    // The name the user has been asked about replacing (the file dialog asks
    // about the name it returns). A save over the document's own file needs no
    // question; a conversion's new name (words.mra.mrm) may hold another list.
    std::string askedAbout = newName == path ? newName : std::string();
    if (newName.empty()) {
        auto* manager = dynamic_cast<CMemoraDocManager*>(GetDocumentManager());
        std::string proposed = FileNameOfPath(GetPathName());
        // The dialog starts in the document's folder while there is one.
        if (GetDocumentSaved() && !GetPathName().empty() && IsExistingFolder(FolderOf(GetPathName())))
            proposed = GetPathName();
        if (!manager || !manager->DoPromptFileName(newName, proposed, false, &askedAbout)) return false;
    }
    // Two windows over one file would overwrite each other's saves.
    if (IsOpenInAnotherWindow(newName)) {
        GetUi().MessageBox(OpenElsewhereText(newName), "Memora", ui::OK, ui::Warning);
        return false;
    }
    // ".mrm" appended after the dialog, or by a conversion, leads to another
    // name, which may exist: it is not replaced without a question. A folder
    // of that name is never replaced: the save itself refuses it at once.
    struct stat existing;
    if (newName != askedAbout && ::lstat(newName.c_str(), &existing) == 0 && !IsExistingFolder(newName) &&
        GetUi().MessageBox(ReplaceQuestionText(newName), "Save As", ui::YesNo | ui::DefaultNo, ui::Warning) != ui::IdYes)
        return false;
    if (!OnSaveDocument(WxPath(newName))) return false;
    content_->MarkSavedAsContainer();
    if (replace) {
        SetFilename(WxPath(newName), false);
        SetTitle(Wx(ShownUtf8(FileNameOfPath(newName))));
        SetDocumentSaved(true);
        if (auto* manager = dynamic_cast<CMemoraDocManager*>(GetDocumentManager())) {
            // The converted file's old name no longer opens: the new one takes its place.
            if (convert) manager->RemoveFromHistory(path);
            manager->AddFileToHistory(WxPath(newName));
        }
        UpdateFrameTitles();
        UpdateAllViews();
    }
    if (convert && !MoveToBackup(path, OldFormatName(path))) {
        GetUi().MessageBox("Renaming of " + QuotedForBox(path) + "\n" + " failed." + "\n" +
                               "Please rename or delete this file yourself" + "\n" +
                               "to avoid any confusion." + "\n",
                           "Renaming failure", ui::OK, ui::Warning);
    }
    return true;
}

std::string CMemoraDoc::ReplaceQuestionText(const std::string& path) {
    return QuotedForBox(path) + "\n\nThis file already exists.\nDo you want to replace it?";
}

std::string CMemoraDoc::OpenElsewhereText(const std::string& path) {
    return QuotedForBox(path) + "\n\nThis file is open in another window, so the document cannot be saved under its name.\n"
                  "Close that window first, or choose another name.";
}

bool CMemoraDoc::IsOpenInAnotherWindow(const std::string& path) const {
    wxDocManager* manager = GetDocumentManager();
    if (!manager) return false;
    for (wxDocument* other : manager->GetDocumentsVector())
        if (other != this && other->GetDocumentSaved() && IsSameFile(PathBytes(other->GetFilename()), path)) return true;
    return false;
}

std::string CMemoraDoc::ReadOnlySaveText(const std::string& path) {
    return QuotedForBox(path) + "\n\nThe file is read-only, so it cannot be saved under its name.\n"
                  "Choose another name for the document.";
}

std::string CMemoraDoc::GoneSaveText(const std::string& path) {
    return QuotedForBox(path) + "\n\nThe file no longer exists (moved or deleted).\nChoose a name for the document.";
}

bool CMemoraDoc::Save() {
    std::string path = GetPathName();
    // A document without a file is saved under a name the user gives.
    if (!GetDocumentSaved() || path.empty()) return DoSave("", true);
    // So is one whose file can no longer be written; the user is told why.
    if (CannotSaveUnderName(path)) {
        GetUi().MessageBox(ReadOnlySaveText(path), "Memora", ui::OK, ui::Information);
        return DoSave("", true);
    }
    // Nothing is left at its path (a link that leads nowhere still counts
    // as its file): the file was renamed, deleted or its folder went, and
    // is not written back under the old name behind the other program's back.
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR)) {
        GetUi().MessageBox(GoneSaveText(path), "Memora", ui::OK, ui::Information);
        return DoSave("", true);
    }
    return DoSave(path, true);
}

bool CMemoraDoc::SaveAs() { return DoSave("", true); }

bool CMemoraDoc::OnSaveModified() {
    if (!IsModified()) return true;
    std::string name = GetDocumentSaved() && !GetPathName().empty() ? GetPathName() : GetTitleText();
    int answer = GetUi().MessageBox("Save changes to " + QuotedForBox(name) + "?", "Memora", ui::YesNoCancel, ui::Warning);
    if (answer == ui::IdCancel) return false;
    if (answer == ui::IdNo) return true;
    return Save();
}

void CMemoraDoc::Modify(bool modified) {
    wxString title = GetTitle();
    if (!IsModified() && modified) SetTitle(title + kTitleMark);
    else if (IsModified() && !modified && title.length() >= 2) SetTitle(title.Left(title.length() - 2));
    wxDocument::Modify(modified);
    UpdateFrameTitles();
}

void CMemoraDoc::SetFrameTitle(wxWindow* frame, const wxString& title) {
    // A document window's tab shows its title: the label alone leaves the
    // toolkit's "MDI child" there.
    if (auto* f = dynamic_cast<wxFrame*>(frame)) f->SetTitle(title);
    else if (frame) frame->SetLabel(title);
}

void CMemoraDoc::UpdateFrameTitles() {
    for (auto* node = GetViews().GetFirst(); node; node = node->GetNext()) {
        auto* view = static_cast<wxView*>(node->GetData());
        if (view && view->GetFrame()) SetFrameTitle(view->GetFrame(), GetTitle());
    }
}
