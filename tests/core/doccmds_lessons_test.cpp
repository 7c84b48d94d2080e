// The document-level operations of the document commands: new lesson,
// removing lessons, moving them, AutoImport and the file-options opener.
#include <algorithm>
#include <fstream>
#include <optional>
#include <unistd.h>
#include <sys/stat.h>

#include "cmds_fixture.h"
#include "commands/DocumentCommands.h"
#include "dict/FarEastLanguageTools.h"
#include "persist/DocumentIo.h"
#include "tests/support/RecordingViews.h"
#include "tests/support/CountingProfile.h"
#include "tests/support/FileOptionsSheets.h"

using namespace cmdstest;
namespace id = doccmd::id;

namespace {
// A row window that notes the lesson's name when its rename starts.
class RenameRow : public RecordingLessonRowView {
public:
    explicit RenameRow(CLesson* l) : lesson(l) {}
    CLesson* lesson;
    std::vector<std::string> namesAtRename;
    void BeginRename(CLesson& l) override {
        RecordingLessonRowView::BeginRename(l);
        namesAtRename.push_back(lesson->GetName());
    }
};

// A document host whose "view" gives every new lesson a row window.
class ViewHost : public CountingDocHost {
public:
    CDocumentData* data = nullptr;
    std::vector<std::unique_ptr<RenameRow>> rows;
    void UpdateAllViews() override {
        CountingDocHost::UpdateAllViews();
        for (CLesson* l : data->GetLessons())
            if (!l->GetRowWindow().GetView()) {
                rows.push_back(std::make_unique<RenameRow>(l));
                l->SetRowView(rows.back().get());
            }
    }
    RenameRow* RowOf(CLesson* l) {
        for (auto& r : rows)
            if (r->lesson == l) return r.get();
        return nullptr;
    }
};

class DocCmdsLessons : public CmdsTest {
protected:
    ViewHost view;
    CDocumentData data;
    DocCmdsLessons() {
        view.title = "list.mrm";
        view.data = &data;
        data.SetDocument(&view);
    }
    ~DocCmdsLessons() override {
        CSelectable::DeselectAll();
        for (CLesson* l : data.GetLessons()) l->SetRowView(nullptr);
    }
    CLesson* Add(const std::string& name, int entries = 0) {
        CLesson* l = data.NewLesson();
        l->SetName(name, false);
        for (int i = 0; i < entries; ++i) {
            auto* e = new CEntry(l->GetStack(1), 0, 0);
            e->SetAttr1(name + std::to_string(i));
            l->GetStack(1)->InsertEntry(e, true);
        }
        l->RecountEntries();
        return l;
    }
    std::vector<std::string> Names() {
        std::vector<std::string> out;
        for (CLesson* l : data.GetLessons()) out.push_back(l->GetName());
        return out;
    }
};
}  // namespace

TEST_F(DocCmdsLessons, NewLessonTakesTheSmallestFreeNumber) {
    struct Case {
        std::vector<std::string> existing;
        std::string expected;
    };
    const Case cases[] = {
        {{"Lesson 1", "Lesson 3"}, "Lesson 2"},
        {{"Lesson"}, "Lesson 1"},
        {{}, "Lesson 1"},
        {{"Lesson 2", "lesson 1"}, "Lesson 1"},
    };
    for (const Case& c : cases) {
        CDocumentData d;
        MemoryDocHost h;
        d.SetDocument(&h);
        for (auto& n : c.existing) d.NewLesson()->SetName(n, false);
        CLesson* made = doccmd::InsertNewLesson(d);
        EXPECT_EQ(made->GetName(), c.expected);
        EXPECT_EQ(d.GetLessons().back(), made);
        EXPECT_EQ(made->GetStacks().size(), 5u);
        for (int level = 1; level <= 5; ++level) {
            ASSERT_TRUE(made->GetStack(level));
            EXPECT_FALSE(made->GetStack(level)->IsTemporary());
        }
        CSelectable::DeselectAll();
        d.SetDocument(nullptr);
    }
}

TEST_F(DocCmdsLessons, NewLessonIsSelectedRenamedAndMarksModified) {
    CLesson* first = Add("Lesson 1");
    first->GetStack(2)->GetButton().Select();
    ASSERT_TRUE(doccmd::Execute(id::NewLesson, data));
    CLesson* made = data.GetLessons().back();
    EXPECT_EQ(made->GetName(), "Lesson 2");
    EXPECT_TRUE(made->AreAllStacksSelected());
    EXPECT_FALSE(first->GetStack(2)->IsSelected());  // a plain click clears first
    EXPECT_EQ(view.updateCalls, 2);
    ASSERT_TRUE(view.RowOf(made));
    EXPECT_EQ(view.RowOf(made)->renames, 1);
    EXPECT_TRUE(view.modified);

    ui->ctrl = true;  // with Ctrl the earlier selection stays
    doccmd::Execute(id::NewLesson, data);
    EXPECT_TRUE(made->AreAllStacksSelected());
    EXPECT_TRUE(data.GetLessons().back()->AreAllStacksSelected());
}

TEST_F(DocCmdsLessons, RemoveAsksForALessonWithEntries) {
    Add("Verbs", 12);
    data.GetLessons()[0]->GetRowWindow().Select();
    ui->answers = {ui::IdNo};
    EXPECT_EQ(doccmd::RemoveSelectedLessons(data), 0);
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->boxes[0].text, "12 items will be deleted.\nContinue?");
    EXPECT_EQ(ui->boxes[0].caption, "Deleting lesson 'Verbs'...");
    EXPECT_EQ(ui->boxes[0].buttons, ui::YesNo);
    EXPECT_EQ(ui->boxes[0].icon, ui::Question);
    EXPECT_EQ(Names(), std::vector<std::string>{"Verbs"});
    EXPECT_FALSE(view.modified);  // the first lesson refused: nothing changes
    EXPECT_EQ(view.updateCalls, 0);
}

TEST_F(DocCmdsLessons, RemoveYesThenNoKeepsTheRefusedLesson) {
    Add("A", 2);
    Add("Empty");
    Add("B", 3);
    Add("C", 1);
    for (size_t i = 0; i < 3; ++i) data.GetLessons()[i]->GetRowWindow().Select();
    ui->answers = {ui::IdYes, ui::IdNo};
    ASSERT_TRUE(doccmd::Execute(id::RemoveLesson, data));
    EXPECT_EQ(Names(), (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(ui->boxes.size(), 2u);  // the empty lesson goes without a question
    EXPECT_TRUE(data.GetLessons()[0]->AreAllStacksSelected());  // the refused one stays selected
    EXPECT_TRUE(view.modified);
    EXPECT_GE(view.updateCalls, 1);
    EXPECT_EQ(data.GetEntryCount(), 4);
}

TEST_F(DocCmdsLessons, MoveUpAndDownThroughTheCommands) {
    Add("A");
    Add("B");
    Add("C");
    data.GetLessons()[0]->GetRowWindow().Select();
    EXPECT_TRUE(doccmd::Execute(id::MoveLessonUp, data));  // disabled: nothing
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_FALSE(view.modified);
    doccmd::Execute(id::MoveLessonDown, data);
    EXPECT_EQ(Names(), (std::vector<std::string>{"B", "A", "C"}));
    EXPECT_TRUE(view.modified);
    doccmd::Execute(id::MoveLessonDown, data);
    doccmd::Execute(id::MoveLessonDown, data);  // now last: nothing
    EXPECT_EQ(Names(), (std::vector<std::string>{"B", "C", "A"}));
    doccmd::Execute(id::MoveLessonUp, data);
    EXPECT_EQ(Names(), (std::vector<std::string>{"B", "A", "C"}));
}

TEST_F(DocCmdsLessons, AutoImportNamesLessonsAfterTheFiles) {
    char tmpl[] = "/tmp/doccmds-XXXXXX";
    ASSERT_TRUE(mkdtemp(tmpl));
    const std::string dir = tmpl;
    std::ofstream(dir + "/verbs.txt", std::ios::binary) << "gehen\t\tto go\r\nsehen\t\tto see\r\n";
    std::ofstream(dir + "/nouns.txt", std::ios::binary) << "Haus\t\thouse\n";
    Add("Lesson 1");

    FileDialogResult chosen;
    chosen.ok = true;
    chosen.paths = {dir + "/verbs.txt", dir + "/missing.txt", dir + "/nouns.txt"};
    ui->fileAnswers = {chosen};
    ASSERT_TRUE(doccmd::Execute(id::AutoImport, data));

    ASSERT_EQ(ui->fileRequests.size(), 1u);
    EXPECT_EQ(ui->fileRequests[0].title, "AutoImport: Select the file(s) to import and the format");
    EXPECT_TRUE(ui->fileRequests[0].open);
    EXPECT_TRUE(ui->fileRequests[0].multiple);
    // The missing file is named in a box; the others come in.
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_NE(ui->boxes[0].text.find(dir + "/missing.txt"), std::string::npos);

    EXPECT_EQ(Names(), (std::vector<std::string>{"Lesson 1", "verbs.txt", "nouns.txt"}));
    CLesson* verbs = data.GetLessons()[1];
    CLesson* nouns = data.GetLessons()[2];
    EXPECT_EQ(verbs->GetStack(3)->GetEntryCount(), 2);
    EXPECT_EQ(nouns->GetStack(3)->GetEntryCount(), 1);
    EXPECT_EQ(verbs->GetEntryCount(), 2);
    EXPECT_EQ(nouns->GetStack(3)->GetEntries()[0]->GetAttr3(), "house");
    // The rename each lesson starts already shows the file's name, so ending
    // it keeps that name.
    ASSERT_TRUE(view.RowOf(verbs) && view.RowOf(nouns));
    EXPECT_EQ(view.RowOf(verbs)->namesAtRename, std::vector<std::string>{"verbs.txt"});
    EXPECT_EQ(view.RowOf(nouns)->namesAtRename, std::vector<std::string>{"nouns.txt"});
    EXPECT_TRUE(nouns->AreAllStacksSelected());
    EXPECT_TRUE(view.modified);
    std::system(("rm -rf '" + dir + "'").c_str());
}

// Every chosen file that opens gives a lesson named after it: a file that
// holds no entry (nothing at all, or blank lines only) gives an empty one,
// without a box. Saved and opened again, the lessons are there.
TEST_F(DocCmdsLessons, AutoImportMakesALessonForAnEmptyFile) {
    char tmpl[] = "/tmp/doccmds-XXXXXX";
    ASSERT_TRUE(mkdtemp(tmpl));
    const std::string dir = tmpl;
    std::ofstream(dir + "/a.txt", std::ios::binary) << "Haus\thouse\r\n";
    std::ofstream(dir + "/empty.txt", std::ios::binary) << "";
    std::ofstream(dir + "/blank.txt", std::ios::binary) << "\r\n \t\r\n";
    FileDialogResult chosen;
    chosen.ok = true;
    chosen.filterIndex = 1;
    chosen.paths = {dir + "/a.txt", dir + "/empty.txt"};
    FileDialogResult again = chosen;
    again.paths = {dir + "/blank.txt", dir + "/missing.txt"};
    ui->fileAnswers = {chosen, again};
    EXPECT_EQ(doccmd::AutoImport(data), 2);
    EXPECT_TRUE(ui->boxes.empty());
    EXPECT_EQ(doccmd::AutoImport(data), 1);
    ASSERT_EQ(ui->boxes.size(), 1u);  // the file that cannot be read, and only it
    EXPECT_NE(ui->boxes[0].text.find(dir + "/missing.txt"), std::string::npos) << ui->boxes[0].text;

    const std::string saved = dir + "/saved.mrm";
    ASSERT_TRUE(SaveDocument(data, saved));
    MemoryDocHost host;
    CDocumentData reread;
    reread.SetDocument(&host);
    ASSERT_TRUE(OpenDocument(reread, saved, false));
    std::vector<std::pair<std::string, int>> lessons;
    for (CLesson* l : reread.GetLessons()) lessons.emplace_back(l->GetName(), l->GetEntryCount());
    EXPECT_EQ(lessons, (std::vector<std::pair<std::string, int>>{{"a.txt", 1}, {"empty.txt", 0}, {"blank.txt", 0}}));
    ASSERT_FALSE(reread.GetLessons().empty());
    EXPECT_EQ(reread.GetLessons()[0]->GetStack(3)->GetEntries()[0]->GetAttr2(), "house");
    CSelectable::DeselectAll();
    reread.SetDocument(nullptr);
    std::system(("rm -rf '" + dir + "'").c_str());
}

// All or nothing: a file the import refuses leaves no lesson behind and the
// document unmodified (its message is the filter's own).
TEST_F(DocCmdsLessons, AutoImportOfARefusedFileLeavesNoLesson) {
    char tmpl[] = "/tmp/doccmds-XXXXXX";
    ASSERT_TRUE(mkdtemp(tmpl));
    const std::string dir = tmpl;
    std::ofstream(dir + "/utf16.txt", std::ios::binary) << std::string("\xFF\xFEw\0o\0r\0d\0", 10);
    Add("Lesson 1");
    view.modified = false;
    FileDialogResult chosen;
    chosen.ok = true;
    chosen.paths = {dir + "/utf16.txt"};
    ui->fileAnswers = {chosen};
    EXPECT_EQ(doccmd::AutoImport(data), 0);
    EXPECT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(Names(), std::vector<std::string>{"Lesson 1"});
    EXPECT_FALSE(view.modified);
    std::system(("rm -rf '" + dir + "'").c_str());
}

// A chosen file that cannot be read is named with the reason; the other
// files still come in.
TEST_F(DocCmdsLessons, AutoImportNamesAFileItCannotRead) {
    char tmpl[] = "/tmp/doccmds-XXXXXX";
    ASSERT_TRUE(mkdtemp(tmpl));
    const std::string dir = tmpl;
    std::ofstream(dir + "/good.txt", std::ios::binary) << "Haus\thouse\r\n";
    ASSERT_EQ(::mkdir((dir + "/folder.txt").c_str(), 0755), 0);
    view.modified = false;
    FileDialogResult chosen;
    chosen.ok = true;
    chosen.paths = {dir + "/missing.txt", dir + "/folder.txt", dir + "/good.txt"};
    ui->fileAnswers = {chosen};
    EXPECT_EQ(doccmd::AutoImport(data), 1);
    ASSERT_EQ(ui->boxes.size(), 2u);
    EXPECT_NE(ui->boxes[0].text.find(dir + "/missing.txt"), std::string::npos) << ui->boxes[0].text;
    EXPECT_NE(ui->boxes[0].text.find("No such file or directory"), std::string::npos) << ui->boxes[0].text;
    EXPECT_NE(ui->boxes[1].text.find(dir + "/folder.txt"), std::string::npos) << ui->boxes[1].text;
    EXPECT_EQ(Names(), std::vector<std::string>{"good.txt"});
    std::system(("rm -rf '" + dir + "'").c_str());
}

// A line the filter fails on ends the file's import: the lesson keeps the
// entries read before it, and the box says what failed and how many came in.
// With nothing read before the failure no lesson is left behind.
TEST_F(DocCmdsLessons, AutoImportKeepsALessonWithTheEntriesBeforeALineItCannotRead) {
    const std::vector<PartialReadCase> cases = PartialReadCases();
    char tmpl[] = "/tmp/doccmds-XXXXXX";
    ASSERT_TRUE(mkdtemp(tmpl));
    const std::string dir = tmpl;
    Add("Lesson 1");
    for (const PartialReadCase& c : cases) {
        const std::string path = dir + "/partial.txt";
        std::ofstream(path, std::ios::binary) << c.file;
        while (data.GetLessons().size() > 1) data.RemoveLesson(data.GetLessons().back());
        view.modified = false;
        ui->boxes.clear();
        FileDialogResult chosen;
        chosen.ok = true;
        chosen.paths = {path};
        chosen.filterIndex = 1;
        ui->fileAnswers = {chosen};
        EXPECT_EQ(doccmd::AutoImport(data), c.kept.empty() ? 0 : 1) << c.end;
        ASSERT_EQ(ui->boxes.size(), 1u) << c.end;
        EXPECT_EQ(ui->boxes[0].caption, "Filter failed");
        const std::string& text = ui->boxes[0].text;
        EXPECT_EQ(text.rfind(c.end), text.size() - c.end.size()) << text;
        EXPECT_EQ(text.compare(0, path.size() + 1, path + "\n"), 0) << "the file on the first line: " << text;
        EXPECT_EQ(view.modified, !c.kept.empty()) << c.end;
        if (c.kept.empty()) {
            EXPECT_EQ(Names(), std::vector<std::string>{"Lesson 1"});
            continue;
        }
        ASSERT_EQ(Names(), (std::vector<std::string>{"Lesson 1", "partial.txt"}));
        std::vector<std::string> got;
        for (CEntry* e : data.GetLessons()[1]->GetStack(3)->GetEntries()) got.push_back(e->GetAttr1());
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, c.kept) << c.end;
    }
    std::system(("rm -rf '" + dir + "'").c_str());
}

TEST_F(DocCmdsLessons, AutoImportCancelledChangesNothing) {
    Add("Lesson 1");
    EXPECT_EQ(doccmd::AutoImport(data), 0);  // no scripted answer: cancelled
    EXPECT_EQ(data.GetLessons().size(), 1u);
    EXPECT_FALSE(view.modified);
    EXPECT_EQ(doccmd::LessonNameFromPath("/a/b/verbs.txt"), "verbs.txt");
    EXPECT_EQ(doccmd::LessonNameFromPath("plain"), "plain");
}

namespace {
struct FakeSheet : doccmd::IFileOptionsSheet {
    struct Log {
        std::string caption;
        int page = -1;
        int loads = 0, stores = 0;
    };
    Log* log;
    bool ok;
    FakeSheet(Log* l, bool o) : log(l), ok(o) {}
    void LoadFromDocument(CDocumentData&, int) override { ++log->loads; }
    void SetCaption(const std::string& c) override { log->caption = c; }
    void SetStartPage(int p) override { log->page = p; }
    bool DoModal() override { return ok; }
    void StoreToDocument(CDocumentData&) override { ++log->stores; }
};
}  // namespace

TEST_F(DocCmdsLessons, FileOptionsCaptionCarriesTheTitleMark) {
    FakeSheet::Log log;
    bool ok = false;
    std::optional<ScopedFileOptionsSheets> sheets(std::in_place, [&] { return std::make_unique<FakeSheet>(&log, ok); });
    view.title = "list.mrm";
    EXPECT_TRUE(doccmd::Execute(id::FileOptions, data));
    EXPECT_EQ(log.caption, "Options of file 'list.mrm'");
    EXPECT_EQ(log.page, 0);
    EXPECT_EQ(log.loads, 1);
    EXPECT_EQ(log.stores, 0);  // cancelled
    EXPECT_FALSE(view.modified);
    ok = true;
    EXPECT_TRUE(doccmd::OpenFileOptions(data, 1));
    EXPECT_EQ(log.page, 1);
    EXPECT_EQ(log.stores, 1);
    EXPECT_TRUE(view.modified);
    // The host's title is the bare name; the mark of a modified document
    // goes inside the quotes.
    EXPECT_TRUE(doccmd::OpenFileOptions(data, 0));
    EXPECT_EQ(log.caption, "Options of file 'list.mrm *'");
    sheets.reset();
    EXPECT_FALSE(doccmd::OpenFileOptions(data, 0));  // no sheet: nothing
}

TEST_F(DocCmdsLessons, StackCommandsReachTheSingleStackOrTheSelection) {
    Add("A", 3);
    Add("B", 2);
    CStack* a1 = data.GetLessons()[0]->GetStack(1);
    CStack* b1 = data.GetLessons()[1]->GetStack(1);
    a1->GetButton().Select();
    doccmd::Execute(id::Learn, data);
    doccmd::Execute(id::PrintAsList, data);
    ASSERT_EQ(CmdsTest::host->printed.size(), 1u);
    EXPECT_EQ(CmdsTest::host->printed[0].title, "Complete stack listing");
    b1->GetButton().Select();
    doccmd::Execute(id::Test, data);
    doccmd::Execute(id::PrintAsList, data);  // two stacks: disabled
    EXPECT_EQ(CmdsTest::host->printed.size(), 1u);
    ASSERT_EQ(CmdsTest::host->opened.size(), 2u);
    EXPECT_EQ(CmdsTest::host->opened[0].which, TrainingWindow::Learn);
    EXPECT_EQ(CmdsTest::host->opened[1].which, TrainingWindow::Test);

    // Cut and paste a stack between lessons.
    CSelectable::DeselectAll();
    a1->GetButton().Select();
    doccmd::Execute(id::Cut, data);
    EXPECT_EQ(a1->GetEntryCount(), 0);
    CSelectable::DeselectAll();
    CStack* b2 = data.GetLessons()[1]->GetStack(2);
    b2->GetButton().Select();
    EXPECT_TRUE(doccmd::IsEnabled(id::Paste, &data));
    doccmd::Execute(id::Paste, data);
    EXPECT_EQ(b2->GetEntryCount(), 3);
}

TEST_F(DocCmdsLessons, FindListsEveryMatchInDocumentOrder) {
    CLesson* a = Add("A");
    CLesson* b = Add("B");
    auto put = [](CStack* s, const std::string& a1, const std::string& a2, const std::string& a3) {
        auto* e = new CEntry(s, 0, 0);
        e->SetAttr1(a1);
        e->SetAttr2(a2);
        e->SetAttr3(a3);
        s->InsertEntry(e, true);
        return e;
    };
    CEntry* e1 = put(a->GetStack(2), "Haus", "", "house");
    put(a->GetStack(2), "Baum", "", "tree");
    CEntry* e3 = put(a->GetStack(4), "Maus", "mouse", "small animal");
    CEntry* e4 = put(b->GetStack(1), "aus", "", "out");
    // A search left half-way must not shorten the next pass.
    ASSERT_TRUE(data.FindNext("aus"));
    ASSERT_TRUE(data.FindNext("aus"));

    auto rows = doccmd::FindEntries(data, "aus");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].location, "A (2)");
    EXPECT_EQ(rows[0].text, "Haus  -  house");
    EXPECT_EQ(rows[0].entry, e1);
    EXPECT_EQ(rows[1].location, "A (4)");
    EXPECT_EQ(rows[1].text, "Maus (mouse)  -  small animal");
    EXPECT_EQ(rows[1].entry, e3);
    EXPECT_EQ(rows[2].location, "B (1)");
    EXPECT_EQ(rows[2].entry, e4);

    EXPECT_EQ(doccmd::FindEntries(data, "").size(), 4u);
    EXPECT_TRUE(doccmd::FindEntries(data, "zebra").empty());
    EXPECT_EQ(doccmd::FindEntries(data, "animal").size(), 1u);  // attribute 3
}

// In a double-byte code page a match starts and ends on character
// boundaries: the bytes "\x41\x83" inside "\x83\x41\x83\x42" (two Shift-JIS
// characters) are the trail byte of one and the lead byte of the next.
TEST_F(DocCmdsLessons, FindMatchesWholeCharactersOfTheAttributesCodePage) {
    CLesson* a = Add("A");
    for (int i = 0; i < 3; ++i) data.SetAttributeCharset(i, 128);  // Shift-JIS
    auto* e = new CEntry(a->GetStack(1), 0, 0);
    e->SetAttr1("\x83\x41\x83\x42");
    e->SetAttr3("x\x83\x41");
    a->GetStack(1)->InsertEntry(e, true);
    struct Case { std::string pattern; size_t hits; };
    const Case cases[] = {
        {"\x41\x83", 0},          // trail byte into lead byte
        {"\x41", 0},              // a trail byte alone
        {"\x83", 0},              // a lead byte alone (no whole character)
        {"\x83\x42", 1},          // the second character
        {"\x83\x41\x83\x42", 1},  // both
        {"x", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(doccmd::FindEntries(data, c.pattern).size(), c.hits) << c.pattern;
    // A single-byte page keeps the byte search.
    for (int i = 0; i < 3; ++i) data.SetAttributeCharset(i, 0);
    profile->WriteInt("Options", "AnsiCodePage", 1252);
    EXPECT_EQ(doccmd::FindEntries(data, "\x41\x83").size(), 1u);
}

// A row of the Find list shows each attribute's first 100 whole characters
// of its code page, then an ellipsis; line breaks stay visible as a mark.
TEST_F(DocCmdsLessons, FindRowDescriptionCutsEachAttributeAfterItsFirstHundredCharacters) {
    const std::string kMark = " \xE2\x86\xB5 ", kMore = "\xE2\x80\xA6";
    const std::string a = "\x82\xA0", aUtf8 = "\xE3\x81\x82";  // Shift-JIS and UTF-8 of one kana
    auto times = [](const std::string& s, size_t n) {
        std::string out;
        for (size_t i = 0; i < n; ++i) out += s;
        return out;
    };
    struct Case {
        const char* what;
        int charset;
        std::string attributes[3];
        std::string description;
    };
    const Case cases[] = {
        {"short texts as they are", 0, {"Haus", "", "house"}, "Haus  -  house"},
        {"two lines keep their mark", 0, {"line one\r\nline two", "a\nb", "x\ry"},
         "line one" + kMark + "line two (a" + kMark + "b)  -  x" + kMark + "y"},
        {"exactly 100 characters", 0, {times("w", 100), "", "m"}, times("w", 100) + "  -  m"},
        {"200,000 characters in each", 0, {times("w", 200000), times("r", 200000), times("m", 200000)},
         times("w", 100) + kMore + " (" + times("r", 100) + kMore + ")  -  " + times("m", 100) + kMore},
        {"a long text of several lines", 0, {times("ab\r\n", 50000), "", "m"},
         times("ab" + kMark, 25) + kMore + "  -  m"},
        {"double-byte characters count as one", 128, {times(a, 200000), "", "x" + times(a, 150)},
         times(aUtf8, 100) + kMore + "  -  x" + times(aUtf8, 99) + kMore},
    };
    CLesson* lesson = Add("A");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int i = 0; i < 3; ++i) data.SetAttributeCharset(i, c.charset);
        auto* e = new CEntry(lesson->GetStack(1), 0, 0);
        e->SetAttr1(c.attributes[0]);
        e->SetAttr2(c.attributes[1]);
        e->SetAttr3(c.attributes[2]);
        lesson->GetStack(1)->InsertEntry(e, true);
        EXPECT_EQ(doccmd::FoundEntryDescription(data, *e), c.description);
        // The Find list's rows carry that description.
        const std::vector<doccmd::FoundEntry> rows = doccmd::FindEntries(data, "");
        auto row = std::find_if(rows.begin(), rows.end(), [&](const doccmd::FoundEntry& r) { return r.entry == e; });
        ASSERT_NE(row, rows.end());
        EXPECT_EQ(row->text, c.description);
    }
}

// Find entries reads the code pages of the attributes once, not for each
// entry or character: a search over 10,000 entries, in ANSI (the ANSI code
// page is a setting) and in Japanese attributes (their code page too), with
// every entry a hit and with none, reads the settings a few times only.
TEST_F(DocCmdsLessons, FindReadsTheSettingsOnceNotForEachEntry) {
    ScopedProfile<CountingProfile> counting;
    for (int l = 0; l < 10; ++l) {
        CLesson* lesson = Add("L" + std::to_string(l));
        for (int i = 0; i < 1000; ++i) {
            auto* e = new CEntry(lesson->GetStack(1 + i % 5), 0, 0);
            e->SetAttr1("word " + std::to_string(i) + " \x82\xA0");
            e->SetAttr2("reading");
            e->SetAttr3("meaning of a word\r\nin two lines");
            lesson->GetStack(1 + i % 5)->InsertEntry(e, true);
        }
    }
    for (int charset : {0, 128})
        for (const char* pattern : {"word", "none"}) {
            SCOPED_TRACE(std::to_string(charset) + " " + pattern);
            for (int i = 0; i < 3; ++i) data.SetAttributeCharset(i, charset);
            counting->ResetReads();
            const std::vector<doccmd::FoundEntry> rows =
                doccmd::FindEntries(data, FindPattern::FromUtf8(data, pattern));
            EXPECT_EQ(rows.size(), std::string(pattern) == "word" ? 10000u : 0u);
            EXPECT_LE(counting->Reads(), 20u);
        }
}

// AutoImport asks as Import does before storing "?" for characters the
// attribute's code page lacks; No leaves no lesson behind.
TEST_F(DocCmdsLessons, AutoImportAsksBeforeStoringQuestionMarks) {
    CreateJapaneseLanguageTools();
    char tmpl[] = "/tmp/doccmds-XXXXXX";
    ASSERT_TRUE(mkdtemp(tmpl));
    const std::string dir = tmpl;
    std::ofstream(dir + "/kanji.txt", std::ios::binary) << "\xE6\x97\xA5\xE6\x9C\xAC verbs\tx\r\n";
    data.SetAttrNames("Word", "", "", "");
    Add("Lesson 1");
    view.modified = false;
    for (int answer : {ui::IdNo, ui::IdYes}) {
        FileDialogResult chosen;
        chosen.ok = true;
        chosen.paths = {dir + "/kanji.txt"};
        chosen.filterIndex = 1;  // "[Unicode UTF8] TAB"
        ui->fileAnswers = {chosen};
        ui->answers = {answer};
        EXPECT_EQ(doccmd::AutoImport(data), answer == ui::IdYes ? 1 : 0);
    }
    ASSERT_EQ(ui->boxes.size(), 2u);
    // One of several files: the question names it on its first line.
    const std::string file = dir + "/kanji.txt\n";
    EXPECT_EQ(ui->boxes[0].text.compare(0, file.size(), file), 0) << ui->boxes[0].text;
    EXPECT_NE(ui->boxes[0].text.find("attribute \"Word\""), std::string::npos) << ui->boxes[0].text;
    EXPECT_NE(ui->boxes[0].text.find("cannot hold \"\xE6\x97\xA5\""), std::string::npos) << ui->boxes[0].text;
    EXPECT_EQ(Names(), (std::vector<std::string>{"Lesson 1", "kanji.txt"}));
    EXPECT_EQ(data.GetLessons()[1]->GetStack(3)->GetEntries()[0]->GetAttr1(), "?? verbs");
    std::system(("rm -rf '" + dir + "'").c_str());
}

// AutoImport names each lesson after its file: a file name the code page of
// names cannot hold gets a box naming the file and the character, then the
// lesson takes the name with "?" and the import goes on with the next file.
TEST_F(DocCmdsLessons, AutoImportSaysWhenAFileNameCannotNameTheLesson) {
    const struct {
        int ansiCodePage;
        const char* file;  // UTF-8
        const char* character;
        const char* lesson;  // as held
    } cases[] = {{1252, "\xE5\x8B\x95\xE8\xA9\x9E.txt", "\xE5\x8B\x95", "??.txt"},  // 動詞
                 {932, "W\xC3\xB6rter.txt", "\xC3\xB6", "W?rter.txt"}};             // Wörter
    char tmpl[] = "/tmp/doccmds-XXXXXX";
    ASSERT_TRUE(mkdtemp(tmpl));
    const std::string dir = tmpl;
    std::ofstream(dir + "/plain.txt", std::ios::binary) << "b\tc\r\n";
    Add("Lesson 1");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ansiCodePage);
        profile->WriteInt("Options", "AnsiCodePage", c.ansiCodePage);
        const std::string path = dir + "/" + c.file;
        std::ofstream(path, std::ios::binary) << "a\tb\r\n";
        ui->boxes.clear();
        FileDialogResult chosen;
        chosen.ok = true;
        chosen.paths = {path, dir + "/plain.txt"};
        ui->fileAnswers = {chosen};
        EXPECT_EQ(doccmd::AutoImport(data), 2);
        ASSERT_EQ(ui->boxes.size(), 1u);
        EXPECT_NE(ui->boxes[0].text.find("\"" + path + "\""), std::string::npos) << ui->boxes[0].text;
        EXPECT_NE(ui->boxes[0].text.find(std::string("cannot hold \"") + c.character + "\""), std::string::npos)
            << ui->boxes[0].text;
        const std::vector<std::string> names = Names();
        const auto named = std::find(names.begin(), names.end(), c.lesson);
        ASSERT_NE(named, names.end()) << testing::PrintToString(names);
        EXPECT_EQ(data.GetLessons()[size_t(named - names.begin())]->GetStack(3)->GetEntryCount(), 1);
        EXPECT_EQ(std::count(names.begin(), names.end(), "plain.txt"), &c == cases ? 1 : 2);
    }
    std::system(("rm -rf '" + dir + "'").c_str());
}
