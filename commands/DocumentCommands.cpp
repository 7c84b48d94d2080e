#include "commands/DocumentCommands.h"
#include "platform/BoxDefaults.h"

#include <algorithm>
#include <iterator>
#include <sstream>

#include "commands/SelectionCommands.h"
#include "commands/StackCommands.h"
#include "persist/DocumentIo.h"
#include "persist/EntryTextFilter.h"
#include "lang/AttributeText.h"
#include "lang/CodePage.h"
#include "lang/LanguageTools.h"
#include "lang/NameText.h"
#include "model/DocumentData.h"
#include "model/Entry.h"
#include "model/Lesson.h"
#include "model/Selection.h"
#include "model/Stack.h"
#include "persist/FileIo.h"
#include "persist/FileRules.h"
#include "persist/PathNames.h"
#include "platform/Services.h"

namespace doccmd {

namespace {
class NoFileOptionsSheets : public IFileOptionsSheets {
public:
    std::unique_ptr<IFileOptionsSheet> MakeSheet() override { return nullptr; }
};

// The document whose selection a command acts on.
CDocumentData& Target(CDocumentData& doc) { return selcmd::TargetDocument(doc); }

void UpdateViews(CDocumentData& doc) {
    if (IDocHost* host = doc.GetDocument()) host->UpdateAllViews();
}

// A lesson name (stored in the ANSI code page) as UTF-8 for a message.
std::string NameUtf8(const std::string& name) { return NameToUtf8(name); }
}  // namespace

const std::vector<CommandSpec>& Commands() {
    static const std::vector<CommandSpec> rows = [] {
        std::vector<CommandSpec> out;
        for (const cmd::Command& c : cmd::Commands())
            if (c.family == cmd::Family::Document || (c.flags & cmd::kDocumentState)) out.push_back(c);
        return out;
    }();
    return rows;
}

const CommandSpec* FindCommand(int commandId) {
    for (const CommandSpec& c : Commands())
        if (c.id == commandId) return &c;
    return nullptr;
}

std::string StatusTextOf(const CommandSpec& c) { return cmd::StatusTextOf(c); }

std::string ToolTipOf(const CommandSpec& c) { return cmd::ToolTipOf(c); }

bool IsEnabled(int commandId, CDocumentData* activeDoc) {
    if (!activeDoc || !FindCommand(commandId)) return false;
    CDocumentData& doc = *activeDoc;
    // A selection held in another (hidden) document is not the user's
    // selection here: the commands on it wait until its document is in front.
    static const int kOnSelection[] = {id::Learn, id::Test,  id::Match, id::Shuffle,    id::Export,
                                       id::Edit,  id::Cut,   id::Copy,  id::PrintAsList, id::PrintAsFlashcards,
                                       id::Paste, id::Import};
    const CDocumentData* owner = CSelectable::GetSelectionDocument();
    if (owner && owner != &doc && std::count(std::begin(kOnSelection), std::end(kOnSelection), commandId)) return false;
    switch (commandId) {
    case id::Learn:
    case id::Test:
    case id::Match:
    case id::Shuffle:
    case id::Export:
        return CountSelectedEntries() > 0;
    case id::Edit:
        return HasSelectedStack(1) || CountSelectedEntries() > 0;
    case id::NewLesson:
    case id::AutoImport:
    case id::FileOptions:
        return true;
    // Lesson commands act on the active document's own lessons.
    case id::RemoveLesson:
        return doc.GetSelectedLesson(false) != nullptr;
    case id::MoveLessonUp: {
        CLesson* l = doc.GetSelectedLesson(true);
        return l && !doc.IsFirstLesson(l);
    }
    case id::MoveLessonDown: {
        CLesson* l = doc.GetSelectedLesson(true);
        return l && !doc.IsLastLesson(l);
    }
    case id::Cut:
    case id::Copy:
    case id::PrintAsList:
    case id::PrintAsFlashcards:
        return HasSelectedStack(0);
    case id::Paste:
        return HasSelectedStack(1) && stackcmd::CanPaste();
    case id::Import:
        return HasSelectedStack(1);
    case id::Save:
        return doc.IsModified();
    default:
        return false;
    }
}

bool Execute(int commandId, CDocumentData& doc) {
    const CommandSpec* spec = FindCommand(commandId);
    if (!spec || spec->family != cmd::Family::Document) return false;
    // Accelerators reach here whatever the menus show: a command whose
    // selection does not fit does nothing.
    if (!IsEnabled(commandId, &doc)) return true;
    switch (commandId) {
    case id::Learn:
        if (CStack* s = GetSelectedStackChecked(0)) stackcmd::Learn(*s);
        else selcmd::LearnSelection(doc);
        break;
    case id::Test:
        if (CStack* s = GetSelectedStackChecked(0)) stackcmd::Test(*s);
        else selcmd::TestSelection(doc);
        break;
    case id::Match:
        if (CStack* s = GetSelectedStackChecked(0)) stackcmd::Match(*s);
        else selcmd::MatchSelection(doc);
        break;
    case id::Edit:
        if (CStack* s = GetSelectedStack()) stackcmd::Edit(*s);
        else selcmd::EditSelection(doc);
        break;
    case id::Shuffle: selcmd::ShuffleSelection(doc); break;
    case id::NewLesson: InsertNewLesson(doc); break;
    case id::RemoveLesson: RemoveSelectedLessons(Target(doc)); break;
    case id::MoveLessonUp: {
        CDocumentData& t = Target(doc);
        t.MoveLessonUp(t.GetSelectedLesson(true));
        break;
    }
    case id::MoveLessonDown: {
        CDocumentData& t = Target(doc);
        t.MoveLessonDown(t.GetSelectedLesson(true));
        break;
    }
    case id::Cut: selcmd::CutSelection(doc); break;
    case id::Copy: selcmd::CopySelectionCommand(doc); break;
    case id::Paste: PasteIntoSelectedStack(doc); break;
    case id::Import:
        if (CStack* s = GetSelectedStackChecked(1)) stackcmd::Import(*s);
        break;
    case id::Export: selcmd::ExportSelection(doc); break;
    case id::PrintAsList:
        if (CStack* s = GetSelectedStackChecked(0)) stackcmd::PrintAsList(*s);
        break;
    case id::PrintAsFlashcards:
        if (CStack* s = GetSelectedStackChecked(0)) stackcmd::PrintAsFlashcards(*s);
        break;
    case id::AutoImport: AutoImport(doc); break;
    case id::FileOptions: OpenFileOptions(doc, 0); break;
    default: break;
    }
    return true;
}

CLesson* InsertNewLesson(CDocumentData& doc, const std::string& name) {
    CLesson* lesson = new CLesson();
    lesson->SetName(name.empty() ? doc.MakeUniqueLessonName("Lesson") : name, false);
    for (int level = 1; level <= lesson->GetLevelCount(); ++level) {
        CStack* s = new CStack(false);
        s->SetLevel(level);
        lesson->AddStack(s);
    }
    doc.AddLesson(lesson);
    UpdateViews(doc);  // the view makes the lesson's row
    // A lost focus is repaired (selecting its stack) before the click, so the
    // click leaves only the new lesson selected.
    doc.GetFocus();
    lesson->GetRowWindow().SelectByClick();
    UpdateViews(doc);
    lesson->BeginRename();
    doc.SetModified(true);
    return lesson;
}

std::string RemoveQuestion(int entries) { return std::to_string(entries) + " items will be deleted.\nContinue?"; }

std::string RemoveCaption(const std::string& lessonNameUtf8) { return "Deleting lesson '" + QuotedForBox(lessonNameUtf8) + "'..."; }

int RemoveSelectedLessons(CDocumentData& doc) {
    int removed = 0;
    while (CLesson* lesson = doc.GetSelectedLesson(false)) {
        const int n = lesson->GetEntryCount();
        if (n > 0) {
            int answer = GetUi().MessageBox(RemoveQuestion(n), RemoveCaption(NameUtf8(lesson->GetName())), ui::YesNo,
                                            ui::Question);
            if (answer != ui::IdYes) break;
        }
        doc.RemoveLesson(lesson);
        ++removed;
    }
    if (removed > 0) {
        UpdateViews(doc);
        doc.Refresh(false, true);
        doc.SetModified(true);
    }
    return removed;
}

std::string LessonNameFromPath(const std::string& path) { return FileNameOfPath(path); }

int AutoImport(CDocumentData& doc) {
    LanguageToolsRef tools = GetLanguageTools();
    FileDialogRequest req;
    req.open = true;
    req.multiple = true;
    req.title = kAutoImportTitle;
    req.filter = tools->GetImportFilters(CodePageOfFont(&doc.GetAttributeFont(0)));
    req.initialPath = DialogStartPath(doc.GetPathName(), std::string());
    req.overwritePrompt = true;
    FileDialogResult res = GetUi().FileDialog(req);
    if (!res.ok) return 0;
    if (!res.paths.empty()) RememberDialogFolder(res.paths.front());

    int made = 0;
    for (const std::string& path : res.paths) {
        std::vector<uint8_t> bytes;
        if (path.empty()) continue;
        // A file that cannot be read is named with the reason; the others
        // still come in.
        if (!ReadWholeFile(path, bytes)) {
            ShowFileFailure("Load Failure", path);
            continue;
        }
        WaitCursor wait;
        // The entries before a line the filter cannot read are kept; the
        // question about characters not stored exactly comes before the lesson
        // is made, so No leaves none behind.
        const int format = tools->FilterIndexToImportFormat(res.filterIndex);
        std::vector<std::unique_ptr<CEntry>> entries;
        ImportLoss loss;
        const std::optional<FilterFailure> failure = CatchFilterFailure([&] {
            std::istringstream in(std::string(bytes.begin(), bytes.end()));
            stackcmd::ReadEntriesInto(in, format, &doc, entries, &loss);
        });
        // Several files come in one after the other: each box (and the
        // question below) names its file on its first line.
        if (auto refused = CatchFilterFailure(
                [&] { stackcmd::RefuseTextTheAttributesCannotHold(entries, format, &doc); })) {
            GetUi().MessageBox(QuotedForBox(path) + "\n\n" + refused->text, refused->caption, ui::OK, ui::NoIcon);
            continue;
        }
        if (!entries.empty() && !stackcmd::ConfirmImportLoss(loss, &doc, path)) continue;
        // Every file that opens gives a lesson, an empty file an empty one;
        // a file whose filter failed before its first entry leaves none.
        int added = 0;
        if (!entries.empty() || !failure) {
            // The lesson is named after the file before its rename starts,
            // so the rename shows (and keeps) the file's name.
            // A file name the code page of names cannot hold is said before
            // the lesson takes it with "?".
            const std::string name = LessonNameFromPath(path);
            if (!NameFromUtf8(name))
                GetUi().MessageBox(FileNameAsLessonNameText(path, name), kAutoImportTitle, ui::OK, ui::Warning);
            CLesson* lesson = InsertNewLesson(doc, Utf8ToCodePage(name, 0));
            ++made;
            if (CStack* target = lesson->GetStack(3)) added = stackcmd::AppendEntries(*target, std::move(entries));
        }
        if (failure)
            GetUi().MessageBox(QuotedForBox(path) + "\n\n" + failure->text + "\n\n" + ImportStoppedText(added), failure->caption,
                               ui::OK, ui::NoIcon);
    }
    return made;
}

void PasteIntoSelectedStack(CDocumentData&) {
    if (CStack* s = GetSelectedStack()) stackcmd::Paste(*s);
}

namespace {
struct FoundCodePages {
    int attribute[3];
};
FoundCodePages FoundCodePagesOf(const CDocumentData& doc);
std::string DescribeFound(const FoundCodePages& codePages, const CEntry& entry);
}  // namespace

std::vector<FoundEntry> FindEntries(CDocumentData& doc, const FindPattern& pattern) {
    std::vector<FoundEntry> rows;
    // The code pages are settings: read once for the whole walk.
    const FoundCodePages codePages = FoundCodePagesOf(doc);
    // One walk over the lessons, their stacks and their entries; every
    // cursor of FindNext ends at its end, so a next FindNext starts afresh.
    doc.ResetFind();
    for (const CLesson* lesson : doc.GetLessons())
        for (const CStack* stack : lesson->GetStacks()) {
            std::string location;
            for (const CEntry* e : stack->GetEntries()) {
                if (!e->ContainsText(pattern)) continue;
                if (location.empty()) {
                    location = lesson->GetName() + " ";
                    stack->AppendFoundLocation(location);
                }
                rows.push_back(FoundEntry{location, DescribeFound(codePages, *e), e});
            }
        }
    return rows;
}

namespace {
// The bytes of a code-page text's first n characters (codePage resolved);
// cut tells whether more follow.
size_t FirstCharacters(const std::string& text, int codePage, size_t n, bool* cut) {
    const bool utf8 = codePage == 65001;
    size_t i = 0, count = 0;
    while (i < text.size() && text[i] != '\0' && count < n) {
        size_t step = 1;
        if (utf8)
            step = std::max<size_t>(1, Utf8SequenceAt(text, i));
        else if (IsDbcsLeadByte(codePage, static_cast<unsigned char>(text[i])) && i + 1 < text.size())
            step = 2;
        i = std::min(text.size(), i + step);
        ++count;
    }
    *cut = i < text.size() && text[i] != '\0';
    return i;
}

// One attribute as the Find list shows it.
void AppendFoundAttribute(std::string& out, const std::string& stored, int codePage) {
    bool cut = false;
    const size_t bytes = FirstCharacters(stored, codePage, kFoundAttributeCharacters, &cut);
    const std::string shown = AttributeTextForDisplay(std::string(stored, 0, bytes), codePage);
    static const char kMark[] = " \xE2\x86\xB5 ";  // a visible return mark
    for (size_t i = 0; i < shown.size(); ++i) {
        if (shown[i] == '\r') {
            if (i + 1 < shown.size() && shown[i + 1] == '\n') ++i;
            out += kMark;
        } else if (shown[i] == '\n') {
            out += kMark;
        } else {
            out += shown[i];
        }
    }
    if (cut) out += "\xE2\x80\xA6";
}

FoundCodePages FoundCodePagesOf(const CDocumentData& doc) {
    FoundCodePages out;
    for (int i = 0; i < 3; ++i) out.attribute[i] = ResolveCodePage(AttributeCodePage(doc.GetAttributeCharset(i)));
    return out;
}

std::string DescribeFound(const FoundCodePages& codePages, const CEntry& entry) {
    std::string out;
    AppendFoundAttribute(out, entry.GetAttr1(), codePages.attribute[0]);
    if (!entry.GetAttr2().empty()) {
        out += " (";
        AppendFoundAttribute(out, entry.GetAttr2(), codePages.attribute[1]);
        out += ")";
    }
    out += "  -  ";
    AppendFoundAttribute(out, entry.GetAttr3(), codePages.attribute[2]);
    return out;
}
}  // namespace

std::string FoundEntryDescription(const CDocumentData& doc, const CEntry& entry) {
    return DescribeFound(FoundCodePagesOf(doc), entry);
}

std::string FileOptionsCaption(const CDocumentData& doc) {
    // The host's title is the document's name; a modified document shows
    // its mark inside the quotes, as its window title does.
    return "Options of file '" + doc.GetTitle(true) + (doc.IsModified() ? " *" : "") + "'";
}

std::unique_ptr<IFileOptionsSheet> MakeFileOptionsSheet() {
    return GetService<IFileOptionsSheets>().MakeSheet();
}

bool OpenFileOptions(CDocumentData& doc, int page) {
    std::unique_ptr<IFileOptionsSheet> sheet = MakeFileOptionsSheet();
    if (!sheet) return false;
    sheet->LoadFromDocument(doc, 0);
    sheet->SetCaption(FileOptionsCaption(doc));
    sheet->SetStartPage(page);
    if (!sheet->DoModal()) return false;
    {
        WaitCursor wait;
        sheet->StoreToDocument(doc);
    }
    UpdateViews(doc);
    doc.SetModified(true);
    return true;
}

}  // namespace doccmd

template <> std::shared_ptr<doccmd::IFileOptionsSheets> MakeDefaultService<doccmd::IFileOptionsSheets>() {
    return std::make_shared<doccmd::NoFileOptionsSheets>();
}
