#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "cmds_fixture.h"
#include "commands/StackCommands.h"
#include "dict/FarEastLanguageTools.h"
#include "lang/CodePage.h"
#include "persist/DocumentIo.h"
#include "persist/ModelLanguages.h"
#include "persist/EntryTextFilter.h"
#include "persist/ImportExportFilter.h"
#include "platform/BoxDefaults.h"
#include "platform/Questions.h"
#include "platform/Utf8.h"
#include "persist/FileIo.h"
#include "tests/support/OtherUser.h"
#include "tests/support/CountingProfile.h"

using namespace cmdstest;

namespace {
class CmdsStack : public CmdsTest {
protected:
    Doc doc;
    CLesson* verbs = doc.AddLesson("Verbs");
    CLesson* nouns = doc.AddLesson("Nouns");

    // The Japanese level with the predefined languages; attributes 1 and 2
    // in these languages, 3 and 4 in English.
    void UseLanguages(const std::string& first, const std::string& second) {
        CreateJapaneseLanguageTools();
        GetLanguageTools()->AddMissingPredefinedLanguages();
        std::shared_ptr<IModelLanguages> previous = InstallLanguageToolsForModel();
        doc.data.SetAttrLanguages(first, second, "English", "English");
        InstallService<IModelLanguages>(std::move(previous));
    }
    std::string TempPath(const std::string& name) {
        return ::testing::TempDir() + "/cmds_" + std::to_string(::getpid()) + "_" + name;
    }
    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};
}  // namespace

TEST_F(CmdsStack, CutThenPasteMovesEntriesWithNewIds) {
    CStack* from = doc.Stack(0, 1);
    CStack* to = doc.Stack(1, 2);
    doc.Fill(from, 3, "w");
    doc.Fill(to, 1, "x");
    from->GetEntries()[1]->SetKnownCount(4);
    doc.host.modified = false;

    ASSERT_TRUE(stackcmd::Cut(*from));
    EXPECT_EQ(from->GetEntryCount(), 0);
    EXPECT_TRUE(doc.host.modified);
    ASSERT_TRUE(clipboard->data.entryRecords.has_value());
    std::vector<std::unique_ptr<CEntry>> onClipboard;
    ASSERT_TRUE(ReadEntryRecords(*clipboard->data.entryRecords, onClipboard));
    EXPECT_EQ(onClipboard.size(), 3u);

    doc.host.modified = false;
    EXPECT_EQ(stackcmd::PasteFromClipboard(*to), 3);
    EXPECT_EQ(to->GetEntryCount(), 4);
    EXPECT_TRUE(doc.host.modified);
    std::vector<int> ids;
    for (CEntry* e : to->GetEntries()) {
        EXPECT_EQ(e->GetStack(), to);
        EXPECT_NE(e->GetId(), 0);
        ids.push_back(e->GetId());
        if (e->GetAttr1() == "w2") {
            EXPECT_EQ(e->GetKnownCount(), 4);
        }
    }
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::unique(ids.begin(), ids.end()), ids.end());
    EXPECT_TRUE(to->IsSorted());
    EXPECT_TRUE(ui->boxes.empty());
}

TEST_F(CmdsStack, FailedCopyKeepsEverything) {
    CStack* s = doc.Stack(0, 1);
    doc.Fill(s, 2, "w");
    clipboard->failSet = true;
    doc.host.modified = false;
    EXPECT_FALSE(stackcmd::Cut(*s));
    EXPECT_EQ(s->GetEntryCount(), 2);
    EXPECT_FALSE(doc.host.modified);
    EXPECT_TRUE(ui->boxes.empty());  // Cut says nothing

    stackcmd::Copy(*s);
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->boxes[0].text, "Copy failed!");
    EXPECT_EQ(ui->boxes[0].caption, "Error");
}

TEST_F(CmdsStack, PasteOfACutRecordStreamAddsNothing) {
    CStack* s = doc.Stack(0, 1);
    EXPECT_EQ(stackcmd::PasteFromClipboard(*s), 0);  // nothing on the clipboard
    EXPECT_FALSE(stackcmd::CanPaste());
    clipboard->data.entryRecords = std::string("a\x02\x02\x02\x02" "0\x02" "0\x02" "0\x02" "b\x02" "c");
    EXPECT_TRUE(stackcmd::CanPaste());
    doc.host.modified = false;
    EXPECT_EQ(stackcmd::PasteFromClipboard(*s), 0);
    EXPECT_EQ(s->GetEntryCount(), 0);
    EXPECT_FALSE(doc.host.modified);
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->boxes[0].caption, "Filter failed");
}

TEST_F(CmdsStack, PasteGoesToTheOpenEditDialog) {
    CStack* s = doc.Stack(0, 2);
    doc.Fill(s, 1, "w");
    clipboard->data.entryRecords = EntryRecord(*s->GetEntries()[0]);
    host->onModal = [&](size_t) {
        EXPECT_NE(stackcmd::GetEditDialog(*s), nullptr);
        stackcmd::Paste(*s);
    };
    stackcmd::Edit(*s);
    ASSERT_EQ(host->edits.size(), 1u);
    EXPECT_EQ(host->edits[0].name, "Verbs, Level 2");
    EXPECT_EQ(host->edits[0].stack, s);
    EXPECT_EQ(host->edits[0].parent, s);
    EXPECT_EQ(host->edits[0].pastes, 1);
    EXPECT_EQ(s->GetEntryCount(), 1);  // the stack got nothing
    EXPECT_EQ(stackcmd::GetEditDialog(*s), nullptr);
    stackcmd::Paste(*s);  // dialog closed: into the stack
    EXPECT_EQ(s->GetEntryCount(), 2);
}

namespace {
// A clipboard whose owner answers later: each read waits until Answer().
struct LateClipboard : MemoryClipboard {
    std::vector<std::function<void(const ClipboardData&)>> waiting;
    void Read(const ClipboardFormats& wanted, std::function<void(const ClipboardData&)> done) override {
        waiting.push_back([this, wanted, done](const ClipboardData&) { done(Wanted(data, wanted)); });
    }
    void Answer() {
        auto all = std::move(waiting);
        waiting.clear();
        for (auto& w : all) w(ClipboardData{});
    }
};
// The questions open, as the shell counts them.
struct CountedQuestions : IOpenQuestions {
    int depth = 0;
    int Depth() const override { return depth; }
};
}  // namespace

// Records another program sends after a question opened (a box, a dialog,
// a menu) wait until it has closed: then they are pasted, or, when their
// stack was removed meanwhile, a box says they were not; with the Edit
// dialog open on the stack they become its rows. Each case twice.
TEST_F(CmdsStack, RecordsArrivingUnderAQuestionWaitForIt) {
    auto late = std::make_shared<LateClipboard>();
    ScopedInstall<IClipboard> installed(late);
    auto questions = std::make_shared<CountedQuestions>();
    ScopedInstall<IOpenQuestions> counted(questions);
    doc.Fill(doc.Stack(1, 1), 1, "pasted");
    late->data.entryRecords = EntryRecord(*doc.Stack(1, 1)->GetEntries()[0]);
    enum class Then { Closed, LessonRemoved, EditDialog };
    const struct {
        const char* name;
        Then then;
    } cases[] = {{"the question closes", Then::Closed},
                 {"the lesson removed under the question", Then::LessonRemoved},
                 {"the Edit dialog opened on the stack", Then::EditDialog}};
    for (const auto& c : cases)
        for (int round = 1; round <= 2; ++round) {
            SCOPED_TRACE(std::string(c.name) + ", round " + std::to_string(round));
            CLesson* lesson = doc.AddLesson("Target");
            CStack* target = lesson->GetStack(2);
            doc.Fill(target, 6, "w");
            const size_t boxes = ui->boxes.size();
            EXPECT_EQ(stackcmd::PasteFromClipboard(*target), 0);
            ASSERT_EQ(late->waiting.size(), 1u);
            if (c.then == Then::EditDialog) {
                host->onModal = [&](size_t) {
                    questions->depth = 1;
                    late->Answer();
                    EXPECT_EQ(target->GetEntryCount(), 6) << "nothing in the stack under the dialog";
                    questions->depth = 0;
                };
                const size_t runs = host->edits.size();
                stackcmd::Edit(*target);
                host->onModal = nullptr;
                ASSERT_EQ(host->edits.size(), runs + 1);
                EXPECT_EQ(host->edits.back().pastes, 1) << "into the dialog's rows";
                EXPECT_EQ(target->GetEntryCount(), 6);
                EXPECT_EQ(questions::HeldCount(), 0u);
                doc.data.RemoveLesson(lesson);
                continue;
            }
            questions->depth = 1;  // the question opened after the paste
            late->Answer();
            EXPECT_EQ(target->GetEntryCount(), 6) << "nothing lands under the question";
            EXPECT_EQ(questions::HeldCount(), 1u);
            questions::RunHeld();  // an idle step inside the question's loop
            EXPECT_EQ(target->GetEntryCount(), 6);
            if (c.then == Then::LessonRemoved) doc.data.RemoveLesson(lesson);
            questions->depth = 0;
            questions::RunHeld();  // the first idle step after it closed
            EXPECT_EQ(questions::HeldCount(), 0u);
            if (c.then == Then::Closed) {
                EXPECT_EQ(target->GetEntryCount(), 7);
                EXPECT_EQ(ui->boxes.size(), boxes);
                doc.data.RemoveLesson(lesson);
            } else {
                ASSERT_EQ(ui->boxes.size(), boxes + 1);
                EXPECT_EQ(ui->boxes.back().text, stackcmd::kPastedStackGone);
            }
        }
    questions::DropHeld();
}

TEST_F(CmdsStack, TrainingOpenersAndDoubleClick) {
    doc.Fill(doc.Stack(0, 2), 1, "a");
    doc.Fill(doc.Stack(0, 3), 1, "b");
    stackcmd::OnDoubleClick(*doc.Stack(0, 1));  // empty: nothing
    stackcmd::OnDoubleClick(*doc.Stack(0, 2));
    stackcmd::OnDoubleClick(*doc.Stack(0, 3));
    EXPECT_EQ(stackcmd::Match(*doc.Stack(0, 4)), 0);
    ASSERT_EQ(host->opened.size(), 2u);
    EXPECT_EQ(host->opened[0].which, TrainingWindow::Learn);
    EXPECT_EQ(host->opened[1].which, TrainingWindow::Test);
    EXPECT_EQ(host->opened[1].doc, &doc.data);
}

TEST_F(CmdsStack, ImportAddsAllOrNothing) {
    std::string good = TempPath("good.txt");
    std::ofstream(good, std::ios::binary) << "Haus\thouse\r\n\r\n \t\r\nBaum\ttree\tx\ty\n";
    std::string utf16 = TempPath("utf16.txt");
    std::ofstream(utf16, std::ios::binary) << std::string("\xFF\xFEH\0a\0\t\0b\0\r\0\n\0", 14);
    std::string empty = TempPath("empty.txt");
    std::ofstream(empty, std::ios::binary) << "";

    CStack* s = doc.Stack(0, 1);
    ui->fileAnswers.push_back({true, {good}, 1});
    EXPECT_EQ(stackcmd::ImportFromFile(*s), "cmds_" + std::to_string(::getpid()) + "_good.txt");
    EXPECT_EQ(Attr1s(s), (std::vector<std::string>{"Haus", "Baum"}));
    ASSERT_EQ(ui->fileRequests.size(), 1u);
    EXPECT_EQ(ui->fileRequests[0].title, "Import - select the file and the format");
    EXPECT_EQ(ui->fileRequests[0].initialPath, "*.*");
    EXPECT_TRUE(ui->fileRequests[0].open);

    doc.host.modified = false;
    ui->fileAnswers.push_back({true, {utf16}, 1});
    EXPECT_EQ(stackcmd::ImportFromFile(*s), "");
    EXPECT_EQ(s->GetEntryCount(), 2);
    EXPECT_FALSE(doc.host.modified);
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->boxes[0].caption, "Filter failed");

    ui->fileAnswers.push_back({true, {empty}, 1});
    stackcmd::ImportFromFile(*s);
    // A file that cannot be read says so, with its name and the reason.
    ui->fileAnswers.push_back({true, {TempPath("missing.txt")}, 1});
    EXPECT_EQ(stackcmd::ImportFromFile(*s), "");
    EXPECT_EQ(stackcmd::ImportFromFile(*s), "");  // cancelled
    EXPECT_EQ(s->GetEntryCount(), 2);
    EXPECT_FALSE(doc.host.modified);
    ASSERT_EQ(ui->boxes.size(), 2u);
    EXPECT_EQ(ui->boxes[1].text, FailureText("Load Failure", TempPath("missing.txt"), "No such file or directory"));
}

// A line the filter fails on ends the import; the entries read before it
// stay, and the box says what failed and how many came in.
TEST_F(CmdsStack, ImportKeepsTheEntriesBeforeALineItCannotRead) {
    const std::vector<PartialReadCase> cases = PartialReadCases();
    for (const PartialReadCase& c : cases) {
        const std::string path = TempPath("partial.txt");
        std::ofstream(path, std::ios::binary) << c.file;
        CStack* s = doc.Stack(0, 2);
        s->DeleteAllEntries();
        doc.host.modified = false;
        ui->boxes.clear();
        ui->fileAnswers.push_back({true, {path}, 1});
        const std::string name = stackcmd::ImportFromFile(*s);
        std::vector<std::string> got = Attr1s(s);
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, c.kept) << c.end;
        EXPECT_EQ(doc.host.modified, !c.kept.empty()) << c.end;
        EXPECT_EQ(name.empty(), c.kept.empty()) << c.end;
        ASSERT_EQ(ui->boxes.size(), 1u) << c.end;
        EXPECT_EQ(ui->boxes[0].caption, "Filter failed");
        const std::string& text = ui->boxes[0].text;
        EXPECT_EQ(text.rfind(c.end), text.size() - c.end.size()) << text;
        EXPECT_NE(text.find("\n\n"), std::string::npos) << text;
        std::remove(path.c_str());
    }
}

TEST_F(CmdsStack, ExportWritesCrLfLinesBinary) {
    CStack* s = doc.Stack(1, 4);
    auto made = doc.Fill(s, 2, "n");
    made[0]->SetAttr4("l1\r\nl2");
    std::string path = TempPath("List.txt");
    ui->fileAnswers.push_back({true, {path}, 1});
    EXPECT_EQ(stackcmd::ExportToFile(*s), "cmds_" + std::to_string(::getpid()) + "_List.txt");
    EXPECT_EQ(ReadFile(path), "n1\t\ttn1\tl1^^l2\r\nn2\t\ttn2\t\r\n");
    ASSERT_EQ(ui->fileRequests.size(), 1u);
    EXPECT_EQ(ui->fileRequests[0].title, "Export - select the format");
    EXPECT_EQ(ui->fileRequests[0].initialPath, "List.txt");
    EXPECT_FALSE(ui->fileRequests[0].open);
    EXPECT_EQ(stackcmd::ExportToFile(*s), "");  // cancelled
    std::remove(path.c_str());
    // A file that cannot be written says so, with its name and the reason.
    const std::string nowhere = TempPath("no-such-folder/List.txt");
    ui->fileAnswers.push_back({true, {nowhere}, 1});
    EXPECT_EQ(stackcmd::ExportToFile(*s), "");
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->boxes[0].text, FailureText("Save Failure", nowhere, "No such file or directory"));
}

// Export onto a file its user may not write (another owner's, mode 644, in
// the user's own folder, which would let a rename through): the "Save
// Failure" box of a read-only file, and the file stays its owner's as it was.
TEST_F(CmdsStack, ExportOntoAnotherOwnersFileIsRefused) {
    if (!CanActAsOtherUsers()) GTEST_SKIP() << "needs the superuser to make another owner's file";
    CStack* s = doc.Stack(1, 4);
    doc.Fill(s, 2, "n");
    char name[] = "/tmp/memora-export-XXXXXX";
    const std::string folder = ::mkdtemp(name);
    ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    const std::string path = folder + "/List.txt";
    {
        std::ofstream(path, std::ios::binary) << "kept";
    }
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    for (int round = 0; round < 2; ++round) {
        const std::string report = RunAsUser({}, [&] {
            ui->fileAnswers.push_back({true, {path}, 1});
            std::string r = stackcmd::ExportToFile(*s).empty() ? "not exported" : "exported";
            for (const auto& box : ui->boxes) r += "\n" + box.text;
            return r;
        });
        EXPECT_EQ(report, "not exported\n" + FailureText("Save Failure", path, kReadOnlyReason)) << round;
        EXPECT_EQ(ReadFile(path), "kept");
        EXPECT_EQ(OwnershipOf(path), "0:0 0644");
    }
    std::system(("rm -rf '" + folder + "'").c_str());
}

TEST_F(CmdsStack, StatisticsTexts) {
    CStack* one = doc.Stack(0, 1);
    CStack* two = doc.Stack(0, 2);
    auto a = doc.Fill(one, 1, "a");
    auto b = doc.Fill(two, 2, "b");
    a[0]->SetRefreshDate(kNow - 2 * kDay);
    b[0]->SetRefreshDate(kNow - 10 * kDay);
    verbs->Refresh(false, false);  // fill fractions 1/3 and 2/3
    EXPECT_EQ(stackcmd::GetStatisticsText(*one),
              "FillState:\t33.3%\nEntries:\t1\nNewest:\t08.03.2026 (2 days)\nOldest:\t08.03.2026 (2 days)\n");
    EXPECT_EQ(stackcmd::GetStatisticsText(*two),
              "FillState:\t66.7%\nEntries:\t2\nNewest:\t10.03.2026 (0 days)\nOldest:\t28.02.2026 (10 days)\n");

    CStack* all = doc.Stack(1, 5);
    doc.Fill(all, 20, "c");
    nouns->Refresh(false, false);
    EXPECT_EQ(stackcmd::GetStatisticsText(*all).substr(0, 16), "FillState:\t100%\n");
    all->GetButton().SetFill(0.05);
    EXPECT_EQ(stackcmd::GetStatisticsText(*all).substr(0, 15), "FillState:\t05%\n");

    stackcmd::ShowStatistics(*doc.Stack(0, 3));
    stackcmd::ShowStatistics(*one);
    ASSERT_EQ(ui->boxes.size(), 2u);
    EXPECT_EQ(ui->boxes[0].text, "No entries.");
    EXPECT_EQ(ui->boxes[0].caption, "Very interesting information...");
    EXPECT_EQ(ui->boxes[1].caption, "Verbs, Level 1");
}

TEST_F(CmdsStack, AdminCommandsMarkModified) {
    CStack* s = doc.Stack(0, 3);
    auto made = doc.Fill(s, 2, "a");
    made[0]->SetRefreshDate(kNow - 5 * kDay);
    made[0]->SetKnownCount(3);
    made[1]->SetUnknownCount(2);

    doc.host.modified = false;
    SetStackToTodaysDate(s);
    EXPECT_TRUE(doc.host.modified);
    for (CEntry* e : s->GetEntries()) EXPECT_EQ(e->GetDaysSinceRefresh(), 0);

    doc.host.modified = false;
    ResetStackCounters(s);
    EXPECT_TRUE(doc.host.modified);
    for (CEntry* e : s->GetEntries()) EXPECT_EQ(e->GetKnownCount() + e->GetUnknownCount(), 0);

    doc.host.modified = false;
    SetStackToOldestDate(s);
    EXPECT_TRUE(doc.host.modified);
    for (CEntry* e : s->GetEntries()) EXPECT_EQ(e->GetDaysSinceRefresh(), doc.data.GetColorModeSet().GetOldestAge());
}

TEST_F(CmdsStack, PrintThroughTheHost) {
    CStack* s = doc.Stack(0, 1);
    doc.Fill(s, 2, "a");
    stackcmd::PrintAsList(*s);
    stackcmd::PrintAsFlashcards(*s);
    ASSERT_EQ(host->printed.size(), 2u);
    EXPECT_EQ(host->printed[0].mode, printmode::kList);
    EXPECT_EQ(host->printed[0].title, "Complete stack listing");
    EXPECT_EQ(host->printed[0].subtitle, "words.mrm, Verbs, Level 1");
    EXPECT_EQ(host->printed[0].entries.size(), 2u);
    EXPECT_EQ(host->printed[1].mode, printmode::kFlashcards);
    EXPECT_EQ(host->printed[1].title, "");
    EXPECT_EQ(host->printed[1].subtitle, "");
}

TEST_F(CmdsStack, TextFilterThroughTheStacksOwnReader) {
    CStack* s = doc.Stack(0, 1);
    std::istringstream in("a\tb\r\nc\td\r\n");
    EXPECT_EQ(s->ReadEntries(in, TextFilterReader(1, doc.data.GetAttributeFontArray())), 2);
    EXPECT_EQ(Attr1s(s), (std::vector<std::string>{"a", "c"}));
    std::ostringstream out;
    EXPECT_TRUE(s->WriteEntries(out, TextFilterWriter(1, nullptr)));
    EXPECT_EQ(out.str(), "a\tb\t\t\r\nc\td\t\t\r\n");
    std::istringstream again("x\n");
    EXPECT_EQ(s->ReadEntries(again, TextFilterReader(9, nullptr)), 0);
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->boxes[0].caption, "Filter failed");
    EXPECT_EQ(ui->boxes[0].text, "Not implemented");
}

TEST_F(CmdsStack, ConversionErrorsAreReportedNotThrown) {
    CStack* s = doc.Stack(0, 1);
    doc.Fill(s, 1, "a");
    profile->WriteInt("Options", "AnsiCodePage", 12345);  // a code page that cannot be opened
    std::ostringstream out;
    std::vector<CEntry*> entries(s->GetEntries().begin(), s->GetEntries().end());
    EXPECT_FALSE(RunReportingFilterErrors([&] { stackcmd::WriteAllEntries(out, entries, 5, &doc.data); }));
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->boxes[0].caption, "Error");
    EXPECT_EQ(ui->boxes[0].text, "conversion failed");
    std::istringstream in("x\ty\r\n");
    EXPECT_FALSE(RunReportingFilterErrors([&] { stackcmd::ReadAllEntries(in, 4, &doc.data); }));
    EXPECT_EQ(ui->boxes.back().text, "UTF8 conversion failed");
}

// EDICT lines bring Japanese text: an attribute whose code page cannot hold
// it refuses the file with a message naming the attribute and its language.
TEST_F(CmdsStack, EdictImportIntoAWesternAttributeIsRefused) {
    UseLanguages("English", "Japanese");
    CStack* s = doc.Stack(0, 1);
    doc.host.modified = false;
    ui->fileAnswers.push_back({true, {std::string(MEMORA_FIXTURES) + "/cmds/edict_euc.txt"}, 4});
    EXPECT_EQ(stackcmd::ImportFromFile(*s), "");
    EXPECT_EQ(s->GetEntryCount(), 0);
    EXPECT_FALSE(doc.host.modified);
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_NE(ui->boxes[0].text.find("attribute 1 is in English"), std::string::npos) << ui->boxes[0].text;
    EXPECT_NE(ui->boxes[0].text.find("Nothing was imported"), std::string::npos);
}

TEST_F(CmdsStack, JapaneseLevelFilterChoiceReachesTheFormats) {
    // Attributes 1 and 2 hold Japanese (the EDICT import refuses other code pages).
    UseLanguages("Japanese", "Japanese");
    CStack* s = doc.Stack(0, 1);
    // The fourth import filter of the Japanese level is "[EUC] EDICT formatted".
    ui->fileAnswers.push_back({true, {std::string(MEMORA_FIXTURES) + "/cmds/edict_euc.txt"}, 4});
    EXPECT_EQ(stackcmd::ImportFromFile(*s), "edict_euc.txt");
    ASSERT_EQ(s->GetEntryCount(), 2);
    EXPECT_EQ(s->GetEntries()[0]->GetAttr1(), "\x93\xFA\x96\x7B");
    EXPECT_EQ(s->GetEntries()[0]->GetAttr2(), "\x82\xC9\x82\xD9\x82\xF1");
    EXPECT_EQ(s->GetEntries()[1]->GetAttr3(), "Japanese language");
    // The fifth export filter writes EDICT lines in EUC-JP.
    std::string path = TempPath("edict_out.txt");
    ui->fileAnswers.push_back({true, {path}, 5});
    stackcmd::ExportToFile(*s);
    std::string bytes = ReadFile(path);
    EXPECT_EQ(bytes.substr(0, bytes.find("\r\n") + 2), "\xC6\xFC\xCB\xDC [\xA4\xCB\xA4\xDB\xA4\xF3] /" +
                                                          s->GetEntries()[0]->GetAttr3() + "/\r\n");
    std::remove(path.c_str());
}

TEST_F(CmdsStack, StackMenuEnabling) {
    auto picture = [](const PopupMenuLayout& m) {
        std::string out;
        for (size_t i = 2; i < m.items.size(); ++i) {
            const PopupMenuNode& n = m.items[i];
            if (!out.empty()) out += " | ";
            if (n.kind == PopupMenuNode::Separator) out += "-";
            else if (n.kind == PopupMenuNode::Submenu) out += "[" + n.text + "]";
            else out += StripMenuPadding(n.text) + (n.IsGrayed() ? "(g)" : "");
        }
        return out;
    };
    CStack* s = doc.Stack(0, 1);
    s->GetButton().Select();
    {
        CPopupMenuBuilder<CStack> b(s);
        stackcmd::BuildStackMenu(b);
        PopupMenuLayout m = b.Layout();
        EXPECT_EQ(StripMenuPadding(m.items[0].text), "[0 Entries]");
        // A Western language: no dictionary line; an empty stack grays what needs entries.
        EXPECT_EQ(picture(m),
                  "Learn this stack\tF3(g) | Test this stack\tF4(g) | Match this stack\tF5(g) | Edit this stack\tF2 | "
                  "Shuffle(g) | - | Cut\tCtrl+X(g) | Copy\tCtrl+C(g) | Paste\tCtrl+V(g) | - | "
                  "Import entries from file... | Export entries to file...(g) | [Print] | - | [Admin]");
    }
    CreateJapaneseLanguageTools();
    doc.Fill(s, 2, "a");
    clipboard->data.entryRecords = std::string();
    CPopupMenuBuilder<CStack> b(s);
    stackcmd::BuildStackMenu(b);
    PopupMenuLayout m = b.Layout();
    EXPECT_EQ(StripMenuPadding(m.items[0].text), "[2 Entries]");
    EXPECT_EQ(m.imageToolbar, 146);
    ASSERT_NE(m.FindId(32932), nullptr);
    EXPECT_NE(m.FindId(4003), nullptr);  // entry records on the clipboard: Paste
    EXPECT_NE(m.FindId(40098), nullptr);
    presenter->pickTexts = {"Reset test counters"};
    s->GetEntries()[0]->SetKnownCount(3);
    stackcmd::ShowStackMenu(*s, 0, 0);
    EXPECT_EQ(s->GetEntries()[0]->GetKnownCount(), 0);
}

// UTF-8 text that an attribute's code page cannot hold would be stored with
// "?": the import asks first, naming the attribute, its language and the
// first character; No imports nothing.
TEST_F(CmdsStack, Utf8ImportAsksBeforeStoringQuestionMarks) {
    UseLanguages("Japanese", "English");
    doc.data.SetAttrNames("Kanji", "Reading", "Meaning", "Note");
    const std::string path = TempPath("western.txt");
    struct Case {
        const char* text;
        int answer;  // 0: no question expected
        int entries;
        const char* attr1;
    } cases[] = {
        {"ch\xC3\xA2teau \xC5\x93uvre na\xC3\xAFve\tx\r\n", ui::IdNo, 0, nullptr},
        {"ch\xC3\xA2teau \xC5\x93uvre na\xC3\xAFve\tx\r\n", ui::IdYes, 1, "ch?teau ?uvre na?ve"},
        {"\xE6\x97\xA5\xE6\x9C\xAC\tchateau\r\n", 0, 1, "\x93\xFA\x96\x7B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CStack* s = doc.Stack(0, 1);
        s->DeleteAllEntries();
        doc.host.modified = false;
        ui->boxes.clear();
        std::ofstream(path, std::ios::binary) << c.text;
        if (c.answer) ui->answers.push_back(c.answer);
        ui->fileAnswers.push_back({true, {path}, 1});  // "[Unicode UTF8] TAB"
        stackcmd::ImportFromFile(*s);
        ASSERT_EQ(s->GetEntryCount(), c.entries);
        EXPECT_EQ(doc.host.modified, c.entries > 0);
        if (c.attr1) { EXPECT_EQ(s->GetEntries()[0]->GetAttr1(), c.attr1); }
        if (!c.answer) {
            EXPECT_TRUE(ui->boxes.empty());
            continue;
        }
        ASSERT_EQ(ui->boxes.size(), 1u);
        EXPECT_EQ(ui->boxes[0].caption, "Import");
        EXPECT_EQ(ui->boxes[0].buttons, ui::YesNo | ui::DefaultNo);  // Enter: No
        EXPECT_NE(ui->boxes[0].text.find("attribute \"Kanji\" (Japanese) cannot hold \"\xC3\xA2\""), std::string::npos)
            << ui->boxes[0].text;
    }
    std::remove(path.c_str());
}

// The question names the first character the code page cannot hold,
// whatever its length, and a byte that is no UTF-8 by its number: the box
// never comes up empty (a window shows no text that is not UTF-8).
TEST_F(CmdsStack, Utf8ImportQuestionNamesCharactersOfEveryLength) {
    UseLanguages("English", "English");
    doc.data.SetAttrNames("Word", "Meaning", "Note", "Extra");
    const std::string path = TempPath("western2.txt");
    const struct Case {
        const char* field;  // attribute 2 of the line
        const char* named;
    } cases[] = {
        {"u\xC5\x91z", "\"\xC5\x91\""},                  // two bytes
        {"u\xE6\x97\xA5z", "\"\xE6\x97\xA5\""},            // three bytes
        {"u\xF0\xA0\x80\x8Bz", "\"\xF0\xA0\x80\x8B\""},      // four bytes
        {"u\xB5z", "the byte 0xB5"},                         // Latin-1 in a UTF-8 file
        {"u\xE6\x97z", "the byte 0xE6"},                     // a character cut short
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        CStack* s = doc.Stack(0, 1);
        s->DeleteAllEntries();
        ui->boxes.clear();
        std::ofstream(path, std::ios::binary) << "x\t" << c.field << "\tb\tc\r\n";
        ui->answers.push_back(ui::IdNo);
        ui->fileAnswers.push_back({true, {path}, 1});  // "[Unicode UTF8] TAB"
        stackcmd::ImportFromFile(*s);
        EXPECT_EQ(s->GetEntryCount(), 0);
        ASSERT_EQ(ui->boxes.size(), 1u);
        const std::string& text = ui->boxes[0].text;
        EXPECT_TRUE(IsValidUtf8(text)) << text;
        EXPECT_NE(text.find(std::string("attribute \"Meaning\" (English) cannot hold ") + c.named), std::string::npos)
            << text;
    }
    std::remove(path.c_str());
}

TEST(ImportLossQuestion, NamesAByteThatIsNoCharacterByItsNumber) {
    EXPECT_NE(stackcmd::ImportLossQuestion("Word", "", "\xE9").find("(no language) cannot hold the byte 0xE9"),
              std::string::npos);
}

namespace {
using Texts = std::array<std::string, 4>;

// The four texts of every entry of the stack, sorted (the stack sorts its
// entries by its colour mode).
std::vector<Texts> AllTexts(const CStack* s) {
    std::vector<Texts> out;
    for (const CEntry* e : s->GetEntries()) out.push_back({e->GetAttr1(), e->GetAttr2(), e->GetAttr3(), e->GetAttr4()});
    std::sort(out.begin(), out.end());
    return out;
}

void FillTexts(CStack* s, const std::vector<Texts>& texts) {
    s->DeleteAllEntries();
    for (const Texts& t : texts) {
        auto* e = new CEntry(s, 0, 0);
        for (int i = 0; i < 4; ++i) e->SetAttr(i, t[size_t(i)]);
        s->InsertEntry(e, true);
    }
}

std::string Sjis(const char* utf8) { return Utf8ToCodePage(utf8, 932); }
}  // namespace

// Half-width katakana are written to the EUC-JP files as 0x8E and their
// byte, as any EUC-JP reader expects them; imported again every text comes
// back as it was, the second time too. A file another program wrote in
// EUC-JP reads so as well.
TEST_F(CmdsStack, HalfWidthKatakanaTravelThroughTheEucFormats) {
    UseLanguages("Japanese", "Japanese");
    const std::string kana = Sjis("ｶﾀｶﾅ");
    const std::vector<Texts> texts = {{kana, Sjis("ｱｲ ～ー"), "one", "a"},
                                      {Sjis("漢字ｶﾅかなｰ"), kana, "two", "b"}};
    FillTexts(doc.Stack(0, 1), texts);
    const std::string path = TempPath("kana.txt");
    // Export filter 3 "[EUC] <TAB> separated", 4 "[EUC] JFC vocabulary
    // cards", 5 "[EUC] EDICT formatted text"; import 3 "[EUC] <TAB>
    // separated", 4 "[EUC] EDICT formatted".
    struct Road { int exportIndex, importIndex; bool edict; } roads[] = {{3, 3, false}, {4, 3, false}, {5, 4, true}};
    for (const Road& r : roads) {
        SCOPED_TRACE(r.exportIndex);
        std::vector<Texts> expected = texts;
        if (r.edict)
            for (Texts& t : expected) t[3].clear();  // the EDICT line has no attribute 4
        std::sort(expected.begin(), expected.end());
        CStack* to = doc.Stack(1, 1);
        for (int pass = 0; pass < 2; ++pass) {
            ui->fileAnswers.push_back({true, {path}, r.exportIndex});
            ASSERT_FALSE(stackcmd::ExportToFile(pass == 0 ? *doc.Stack(0, 1) : *to).empty());
            EXPECT_NE(ReadFile(path).find(ConvertFromWide(u"\uFF76\uFF80\uFF76\uFF85", 20932)), std::string::npos);
            EXPECT_NE(ReadFile(path).find("\x8E\xB6\x8E\xC0\x8E\xB6\x8E\xC5"), std::string::npos);
            to->DeleteAllEntries();
            ui->fileAnswers.push_back({true, {path}, r.importIndex});
            ASSERT_FALSE(stackcmd::ImportFromFile(*to).empty());
            EXPECT_EQ(AllTexts(to), expected);
        }
    }
    EXPECT_TRUE(ui->boxes.empty());

    // EUC-JP has the wave dash where Shift-JIS has "～" (both A1 C1 in JIS).
    std::ofstream(path, std::ios::binary) << ConvertFromWide(u"\uFF76\uFF80\uFF76\uFF85\t\uFF71\uFF72 \u301C\u30FC\r\n"
                                                             u"\u6F22\u5B57\uFF76\u304B\t\u5B57\r\n", 20932);
    CStack* to = doc.Stack(1, 2);
    ui->fileAnswers.push_back({true, {path}, 3});
    ASSERT_FALSE(stackcmd::ImportFromFile(*to).empty());
    std::vector<Texts> read = {{kana, Sjis("ｱｲ ～ー"), "", ""}, {Sjis("漢字ｶか"), Sjis("字"), "", ""}};
    std::sort(read.begin(), read.end());
    EXPECT_EQ(AllTexts(to), read);
    std::remove(path.c_str());
}

// A TAB inside a text would end its field in a TAB-separated file and move
// every later text one place: the TAB-separated exports write it as a blank
// and say once how many texts held one. Imported again, each text is in its
// own field. The EDICT export, which has no TAB fields, says nothing.
TEST_F(CmdsStack, ATabInsideATextIsExportedAsABlank) {
    UseLanguages("English", "English");
    FillTexts(doc.Stack(0, 1), {{"p\r\nq\tr", "two", "three", "four"}, {"a", "b\tc", "d", "\te\t"}, {"x", "", "y", "z"}});
    const std::vector<Texts> expected = {{"a", "b c", "d", " e "}, {"p\r\nq r", "two", "three", "four"}, {"x", "", "y", "z"}};
    const std::string path = TempPath("tabs.txt");
    // Export filters 1 "[Unicode UTF8] <TAB> separated", 2 "[Ansi] <TAB>
    // separated", 3 "[EUC] <TAB> separated", 4 "[EUC] JFC vocabulary cards",
    // each imported with its own format.
    struct Road { int exportIndex, importIndex; } roads[] = {{1, 1}, {2, 2}, {3, 3}, {4, 3}};
    for (const Road& r : roads) {
        SCOPED_TRACE(r.exportIndex);
        CStack* to = doc.Stack(1, 1);
        for (int pass = 0; pass < 2; ++pass) {
            ui->boxes.clear();
            ui->fileAnswers.push_back({true, {path}, r.exportIndex});
            ASSERT_FALSE(stackcmd::ExportToFile(pass == 0 ? *doc.Stack(0, 1) : *to).empty());
            ASSERT_EQ(ui->boxes.size(), pass == 0 ? 1u : 0u);  // the second export has no TAB left
            if (pass == 0) {
                EXPECT_EQ(ui->boxes[0].caption, "Export");
                EXPECT_EQ(ui->boxes[0].text, "3 texts held a TAB; the file has a blank in place of each.");
            }
            to->DeleteAllEntries();
            ui->fileAnswers.push_back({true, {path}, r.importIndex});
            ASSERT_FALSE(stackcmd::ImportFromFile(*to).empty());
            EXPECT_EQ(AllTexts(to), expected);
        }
    }
    ui->boxes.clear();
    ui->fileAnswers.push_back({true, {path}, 5});
    ASSERT_FALSE(stackcmd::ExportToFile(*doc.Stack(0, 1)).empty());
    EXPECT_TRUE(ui->boxes.empty());

    // One text says so in the singular.
    FillTexts(doc.Stack(0, 2), {{"one	tab", "", "", ""}});
    ui->fileAnswers.push_back({true, {path}, 1});
    ASSERT_FALSE(stackcmd::ExportToFile(*doc.Stack(0, 2)).empty());
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->boxes[0].text, "1 text held a TAB; the file has a blank in place of it.");
    std::remove(path.c_str());
}

// An import stores a character its attribute's code page cannot hold exactly
// as the conversion gives it: a like character ("～" for "〜" in a Japanese
// attribute) or "?". The question names what is stored, and after Yes the
// stored text is that one; a character held exactly never asks.
TEST_F(CmdsStack, TheImportQuestionNamesWhatIsStoredInPlaceOfACharacter) {
    UseLanguages("Japanese", "English");
    const std::string path = TempPath("loss.txt");
    struct Case {
        const char* field1;
        const char* field2;
        const char* named;       // "" for no question
        const char* storedAs;
        Texts stored;
    } cases[] = {
        {"ｱｲ 〜", "x", "attribute \"Entry\" (Japanese) cannot hold \"〜\"", "～", {Sjis("ｱｲ ～"), "x", "", ""}},
        {"−‖", "x", "cannot hold \"−\"", "－", {Sjis("－∥"), "x", "", ""}},
        {"¢£¬", "x", "cannot hold \"¢\"", "￠", {Sjis("￠￡￢"), "x", "", ""}},
        {"a", "日本", "attribute \"Reading\" (English) cannot hold \"日\"", "?", {"a", "??", "", ""}},
        {"ｱｲ ～ー", "x", "", "", {Sjis("ｱｲ ～ー"), "x", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field1);
        std::ofstream(path, std::ios::binary) << c.field1 << "\t" << c.field2 << "\r\n";
        for (int answer : {ui::IdNo, ui::IdYes}) {
            CStack* s = doc.Stack(0, 1);
            s->DeleteAllEntries();
            ui->boxes.clear();
            ui->answers.push_back(answer);
            ui->fileAnswers.push_back({true, {path}, 1});  // "[Unicode UTF8] <TAB> separated"
            stackcmd::ImportFromFile(*s);
            if (!*c.named) {
                EXPECT_TRUE(ui->boxes.empty());
                EXPECT_EQ(AllTexts(s), std::vector<Texts>{c.stored});
                ui->answers.clear();
                break;
            }
            ASSERT_EQ(ui->boxes.size(), 1u);
            const std::string& q = ui->boxes[0].text;
            EXPECT_NE(q.find(c.named), std::string::npos) << q;
            EXPECT_NE(q.find(std::string("would keep \"") + c.storedAs + "\" in its place"), std::string::npos) << q;
            EXPECT_EQ(AllTexts(s), answer == ui::IdYes ? std::vector<Texts>{c.stored} : std::vector<Texts>{});
        }
    }
    std::remove(path.c_str());
}

// The attributes' code pages are settings, and the program's settings store
// looks at its file on every read: an export or an import reads them once
// for the job, not for each entry or text, and what it writes and reads is
// unchanged. 1,000 entries of Japanese and Latin-1 texts with line breaks,
// each export read back by its import; the clipboard's records likewise.
TEST_F(CmdsStack, ExportsAndImportsReadTheSettingsOncePerJob) {
    UseLanguages("Japanese", "English");
    std::vector<Texts> texts;
    for (int i = 0; i < 1000; ++i)
        texts.push_back({Sjis("日本語") + std::to_string(i), "caf\xE9 " + std::to_string(i), "a line\r\nand more", ""});
    FillTexts(doc.Stack(0, 1), texts);
    std::vector<CEntry*> entries(doc.Stack(0, 1)->GetEntries().begin(), doc.Stack(0, 1)->GetEntries().end());
    std::vector<Texts> expected = AllTexts(doc.Stack(0, 1));
    ScopedProfile<CountingProfile> counting;
    // Export format and the import format that reads it back.
    struct Road {
        int out, in;
    } roads[] = {{1, 1}, {2, 2}, {3, 2}, {5, 4}, {entryformat::kWriteRecord, entryformat::kReadRecord}};
    for (const Road& r : roads) {
        SCOPED_TRACE(r.out);
        for (int twice = 0; twice < 2; ++twice) {
            std::ostringstream out;
            counting->ResetReads();
            stackcmd::WriteAllEntries(out, entries, r.out, &doc.data);
            EXPECT_LE(counting->Reads(), 20u);
            std::istringstream in(out.str());
            counting->ResetReads();
            std::vector<std::unique_ptr<CEntry>> read = stackcmd::ReadAllEntries(in, r.in, &doc.data);
            EXPECT_LE(counting->Reads(), 20u);
            std::vector<Texts> got;
            for (const auto& e : read) got.push_back({e->GetAttr1(), e->GetAttr2(), e->GetAttr3(), e->GetAttr4()});
            std::sort(got.begin(), got.end());
            EXPECT_EQ(got, expected);
        }
    }
    // The clipboard's records, in the document's code pages.
    std::ostringstream records;
    stackcmd::WriteAllEntries(records, entries, entryformat::kWriteRecord, &doc.data);
    std::vector<std::unique_ptr<CEntry>> pasted;
    counting->ResetReads();
    ASSERT_TRUE(ReadEntryRecords(records.str(), pasted, nullptr, false, {932, 0, 0, 0}));
    EXPECT_LE(counting->Reads(), 20u);
    EXPECT_EQ(pasted.size(), 1000u);
}
