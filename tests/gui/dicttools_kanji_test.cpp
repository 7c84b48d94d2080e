#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/filename.h>
#include <wx/dcclient.h>
#include <wx/gauge.h>
#include <wx/uiaction.h>
#include <wx/stattext.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

#include "dict/DictFilesSetup.h"
#include "dict/KanjidicDictionary.h"
#include "dicttools/DictFilesDlg.h"
#include "dicttools/EdictIndexDlg.h"
#include "dicttools/KanjiArt.h"
#include "dicttools/KanjiInfoDlg.h"
#include "dicttools/KanjiSelectDlg.h"
#include "input/gui/StrategyEdit.h"
#include "lang/CodePage.h"
#include "model/Entry.h"
#include "model/PopupMenuBuilder.h"
#include "tests/support/ScriptedPopupPresenter.h"
#include "persist/ImportExportFilter.h"
#include "platform/Shell.h"
#include "platform/gui/WxPlatform.h"
#include "tests/gui/FocusCheck.h"
#include "tests/gui/GuiTest.h"
#include "tests/support/LanguageFixture.h"
#include "tests/support/RecordingDesktop.h"
#include "tests/support/RecordingKanjiManager.h"

namespace {

std::string Sjis(const std::string& utf8) { return Utf8ToCodePage(utf8, 932); }
using gui::DictFixture;
std::vector<std::string> Items(wxListBox* list) {
    std::vector<std::string> out;
    for (unsigned i = 0; i < list->GetCount(); ++i) out.push_back(Utf8(list->GetString(i)));
    return out;
}
// The Shift-JIS items of a kanji window's list, as UTF-8.
std::vector<std::string> Items(CColorListBox* list) {
    std::vector<std::string> out;
    for (unsigned i = 0; i < list->GetCount(); ++i) out.push_back(CodePageToUtf8(list->GetString(int(i)), 932));
    return out;
}
std::vector<std::string> Utf8List(const std::vector<std::string>& sjis) {
    std::vector<std::string> out;
    for (const auto& s : sjis) out.push_back(CodePageToUtf8(s, 932));
    return out;
}

// The kanji windows over the small KANJIDIC fixture with a complete setup,
// a recording tool-window manager and an in-memory clipboard.
class KanjiWindowsTest : public JapaneseLanguagesTest {
protected:
    ScopedClipboard<> clipboard;
    ScopedProgressFactory<> progress;
    std::shared_ptr<RecordingKanjiManager> manager = std::make_shared<RecordingKanjiManager>();
    ToolWindowManagerRef previous;
    CKanjiInfoDlg* info = nullptr;
    CKanjiSelectDlg* selection = nullptr;

    void SetUp() override {
        JapaneseLanguagesTest::SetUp();
        ClearKanjiCache();
        profile->WriteString(kDictFilesSection, kKanjidicValue, DictFixture("small.kanjidic"));
        profile->WriteInt(kDictFilesSection, kEdictCountValue, 1);
        profile->WriteString(kDictFilesSection, "Edict1", "+|t|" + DictFixture("small.euc.edict") + "||18||0");
        previous = GetToolWindowManager();
        SetToolWindowManager(manager);
        info = CreateKanjiInfoWindow();
        selection = CreateKanjiSelectionWindow();
        manager->info = info;
        manager->selection = selection;
    }
    void TearDown() override {
        info->Destroy();
        selection->Destroy();
        Pump(20);
        SetToolWindowManager(previous);
        ClearKanjiCache();
        JapaneseLanguagesTest::TearDown();
    }
    void SelectRow(CColorListBox* list, int row) {
        list->DeselectAll();
        list->SetSelection(row);
        wxCommandEvent e(wxEVT_LISTBOX, list->GetId());
        e.SetEventObject(list);
        e.SetInt(row);
        list->GetEventHandler()->ProcessEvent(e);
    }
};

using ScopedSystemLanguage = gui::ScopedLangId;

TEST_F(KanjiWindowsTest, TheSelectionQueryFieldIsTallerOnAJapaneseDesktop) {
    auto queryHeight = [](const char* langId) {
        ScopedSystemLanguage language(langId);
        CKanjiSelectDlg* dlg = CreateKanjiSelectionWindow();
        const int height = dlg->GetQueryField()->GetSize().y;
        const int font = dlg->GetQueryField()->GetFont().GetPixelSize().y;
        dlg->Destroy();
        Pump(20);
        return std::make_pair(height, font);
    };
    const auto english = queryHeight("1033");
    const auto japanese = queryHeight("1041");
    EXPECT_EQ(japanese.first, english.first + 4);
    // The text grows with the field.
    EXPECT_GT(japanese.second, english.second);
}

TEST_F(KanjiWindowsTest, KanjiInfoShowsTheFieldsOfNichi) {
    info->ShowText(Sjis("今日は日本"), 1);
    EXPECT_EQ(Items(info->GetList(CKanjiInfoModel::kKanji)), (std::vector<std::string>{"日", "本"}));
    EXPECT_TRUE(info->GetList(CKanjiInfoModel::kKanji)->IsSelected(0));
    EXPECT_EQ(Items(info->GetList(CKanjiInfoModel::kOn)), (std::vector<std::string>{"ニチ", "ジツ"}));
    std::vector<std::string> kun = Items(info->GetList(CKanjiInfoModel::kKun));
    ASSERT_FALSE(kun.empty());
    EXPECT_EQ(kun.front(), "ひ");
    EXPECT_EQ(Items(info->GetList(CKanjiInfoModel::kMeanings)),
              (std::vector<std::string>{"day", "sun", "Japan", "counter for days"}));
    auto field = [&](int id) { return Utf8(static_cast<wxTextCtrl*>(info->FindWindow(id))->GetValue()); };
    EXPECT_EQ(field(CKanjiInfoDlg::kGradeId), "1");
    EXPECT_EQ(field(CKanjiInfoDlg::kStrokesId), "4");
    EXPECT_EQ(field(CKanjiInfoDlg::kRadicalId), "72");
    EXPECT_EQ(field(CKanjiInfoDlg::kKanjiAndKanaId), "5");
    EXPECT_EQ(field(CKanjiInfoDlg::kNelsonId), "2410");
    EXPECT_EQ(Utf8(info->GetKanjiDisplay()->GetGlyph()), "日");
    EXPECT_EQ(Utf8(info->GetRadicalChar()->GetGlyph()), "日");
    EXPECT_FALSE(info->GetRadicalPicture()->IsShown());

    // Choosing 本 (radical 2) shows the radical's picture instead of a glyph.
    SelectRow(info->GetList(CKanjiInfoModel::kKanji), 1);
    EXPECT_EQ(Utf8(info->GetKanjiDisplay()->GetGlyph()), "本");
    EXPECT_TRUE(info->GetRadicalPicture()->IsShown());
    EXPECT_FALSE(info->GetRadicalChar()->IsShown());

    // Clear empties the lists; the number fields keep the last kanji's values.
    info->Clear();
    EXPECT_EQ(info->GetList(CKanjiInfoModel::kKanji)->GetCount(), 0u);
    EXPECT_EQ(info->GetList(CKanjiInfoModel::kOn)->GetCount(), 0u);
    EXPECT_EQ(field(CKanjiInfoDlg::kRadicalId), "2");
}

TEST_F(KanjiWindowsTest, KanjiInfoSendsItsSelectionOn) {
    info->ShowText(Sjis("日"), 0);
    // The kanji to the dictionary window.
    ASSERT_TRUE(info->IsEnabled(CKanjiInfoDlg::kQuery));
    wxCommandEvent query(wxEVT_MENU, CKanjiInfoDlg::kQuery);
    info->GetEventHandler()->ProcessEvent(query);
    ASSERT_EQ(manager->dictionaryQueries.size(), 1u);
    EXPECT_EQ(manager->dictionaryQueries[0].text, Sjis("日"));
    EXPECT_FALSE(manager->dictionaryQueries[0].analyze);

    // A kun reading: the dot goes for the dictionary and the clipboard, stays
    // for the kanji search (whole word).
    CColorListBox* kunList = info->GetList(CKanjiInfoModel::kKun);
    info->ShowText(Sjis("食"), 0);
    int taberu = kunList->FindString(Sjis("た.べる"));
    ASSERT_NE(taberu, wxNOT_FOUND);
    SelectRow(info->GetList(CKanjiInfoModel::kKanji), 0);
    SelectRow(kunList, taberu);
    EXPECT_FALSE(info->GetList(CKanjiInfoModel::kKanji)->IsSelected(0));
    EXPECT_EQ(info->ActiveList(), CKanjiInfoModel::kKun);
    EXPECT_EQ(Utf8(info->GetSelectedText()), "たべる");
    EXPECT_FALSE(info->IsEnabled(CKanjiInfoDlg::kAddToStack));
    {
        // The context menu of a reading offers the kanji search, not the stack.
        ScopedPopupPresenter<> menus;
        info->ShowContextMenu(wxPoint(0, 0));
        ASSERT_EQ(menus->shown.size(), 1u);
        const PopupMenuLayout& menu = menus->shown[0].menu;
        EXPECT_NE(menu.Find("Search kanji\tF7"), nullptr);
        EXPECT_EQ(menu.Find("Add to selected stack\tINS"), nullptr);
        EXPECT_NE(menu.Find("Replace Textpad selection\tF9"), nullptr);
        EXPECT_NE(menu.Find("Copy\tCtrl+C"), nullptr);
    }
    info->SearchKanjiWith(CKanjiInfoModel::kKun);
    EXPECT_EQ(Utf8List(selection->ResultTexts()), (std::vector<std::string>{"食"}));
    EXPECT_TRUE(selection->Model().wholeWord);
    EXPECT_EQ(selection->GetQueryField()->GetText(), Sjis("た.べる"));

    // Same radical: the selection window lists every kanji of radical 184.
    SelectRow(info->GetList(CKanjiInfoModel::kKanji), 0);
    {
        // The kanji list's menu names the radical; choosing it selects by radical.
        ScopedPopupPresenter<> menus;
        menus->pickTexts = {"Select kanji with radical 184"};
        info->ShowContextMenu(wxPoint(0, 0));
        ASSERT_EQ(menus->shown.size(), 1u);
        EXPECT_NE(menus->shown[0].menu.Find("Add to selected stack\tINS"), nullptr);
    }
    EXPECT_TRUE(selection->Model().radicalOn);
    EXPECT_EQ(selection->Model().radicalNumber, "184");
    EXPECT_EQ(Utf8List(selection->ResultTexts()), (std::vector<std::string>{"食"}));
}

TEST_F(KanjiWindowsTest, KanjiGoToTheSelectedStackOnlyThroughTheClipboard) {
    info->ShowText(Sjis("日亜"), 0);
    CColorListBox* kanji = info->GetList(CKanjiInfoModel::kKanji);
    kanji->SetSelection(0);
    kanji->SetSelection(1);
    ASSERT_TRUE(info->AddToSelectedStack());
    EXPECT_EQ(manager->addToStackCalls, 1);
    std::vector<std::unique_ptr<CEntry>> entries;
    ASSERT_TRUE(ReadEntryRecords(clipboard->data.entryRecords.value_or(""), entries));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1]->GetAttr1(), Sjis("亜"));
    EXPECT_EQ(entries[1]->GetAttr3(), "Asia; rank next; come after; -ous");

    // A clipboard that refuses: a message, and nothing reaches the stack.
    clipboard->failSet = true;
    EXPECT_FALSE(info->AddToSelectedStack());
    EXPECT_EQ(manager->addToStackCalls, 1);
    ASSERT_FALSE(ui->boxes.empty());
    EXPECT_EQ(ui->boxes.back().text, "Copy failed");
}

TEST_F(KanjiWindowsTest, SelectionByRadicalAndStrokeCount) {
    EXPECT_EQ(selection->Model().restriction, CKanjiSelectModel::kGrade);
    auto* restriction = static_cast<wxChoice*>(selection->FindWindow(CKanjiSelectDlg::kRestrictionId));
    auto* from = static_cast<wxTextCtrl*>(selection->FindWindow(CKanjiSelectDlg::kRangeFromId));
    auto* to = static_cast<wxTextCtrl*>(selection->FindWindow(CKanjiSelectDlg::kRangeToId));
    EXPECT_EQ(Utf8(from->GetValue()), "1");
    EXPECT_EQ(Utf8(to->GetValue()), "8");

    // Radical 72 from the chart, "Stroke count" 4 to 4, Apply.
    selection->GetRadicalChart()->ClickCell(72 + 4);  // four number cells come before radical 72
    EXPECT_TRUE(selection->Model().radicalOn);
    EXPECT_EQ(selection->Model().radicalNumber, "72");
    EXPECT_TRUE(static_cast<wxCheckBox*>(selection->FindWindow(CKanjiSelectDlg::kRadicalCheckId))->GetValue());
    EXPECT_EQ(Utf8(selection->GetRadicalChar()->GetGlyph()), "日");
    restriction->SetSelection(CKanjiSelectModel::kStrokes);
    selection->OnRestrictionChange();
    EXPECT_EQ(Utf8(to->GetValue()), "20");
    from->SetValue("4");  // typed: the end follows
    EXPECT_EQ(Utf8(to->GetValue()), "4");
    wxCommandEvent apply(wxEVT_BUTTON, CKanjiSelectDlg::kApplyId);
    selection->GetEventHandler()->ProcessEvent(apply);
    EXPECT_EQ(Utf8List(selection->ResultTexts()), (std::vector<std::string>{"日"}));
    EXPECT_EQ(Utf8(selection->GetTitle()), "Kanji Selection (1 match)");
    from->SetValue("1");
    to->SetValue("20");
    selection->Search();
    EXPECT_EQ(Utf8List(selection->ResultTexts()), (std::vector<std::string>{"日", "明", "晶", "旦"}));
    EXPECT_EQ(Utf8(selection->GetTitle()), "Kanji Selection (4 matches)");

    // A radical without glyph shows its picture; a typed number out of range resets to 1.
    auto* field = static_cast<wxComboBox*>(selection->FindWindow(CKanjiSelectDlg::kRadicalFieldId));
    field->SetValue("2");
    EXPECT_TRUE(selection->GetRadicalPicture()->IsShown());
    EXPECT_FALSE(selection->GetRadicalChar()->IsShown());
    selection->Search();
    EXPECT_EQ(Utf8List(selection->ResultTexts()), (std::vector<std::string>{"中", "本"}));
    field->SetValue("300");
    EXPECT_EQ(Utf8(field->GetValue()), "1");
    EXPECT_EQ(selection->Model().radicalNumber, "1");

    // A result kanji goes to the dictionary window with F6's command, and a
    // double click opens the kanji information window while it is hidden.
    wxListCtrl* results = selection->GetResultList();
    field->SetValue("72");
    selection->Search();
    results->SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    RecordingKanjiManager& m = *manager;
    wxCommandEvent query(wxEVT_MENU, CKanjiSelectDlg::kQuery);
    selection->GetEventHandler()->ProcessEvent(query);
    // The language tools pass the query to the manager's dictionary window.
    ASSERT_EQ(m.dictionaryQueries.size(), 1u);
    EXPECT_EQ(m.dictionaryQueries[0].text, Sjis("日"));
    selection->OnResultDblClk();
    ASSERT_EQ(m.kanjiInfoShown.size(), 1u);
    EXPECT_EQ(m.kanjiInfoShown[0].first, Sjis("日"));
    // While the information window shows, a click adds the kanji to it.
    m.infoVisible = true;
    selection->OnResultClick();
    EXPECT_EQ(Items(info->GetList(CKanjiInfoModel::kKanji)), (std::vector<std::string>{"日"}));
    EXPECT_EQ(Utf8(info->GetKanjiDisplay()->GetGlyph()), "日");
}

// An empty query under "Jouyou Grade" 1 to 8 lists every kanji of the file
// in file order. The list takes the cells together: a redraw per cell made
// the search slower with every row already there.
TEST_F(KanjiWindowsTest, AnEmptyQueryFillsTheGridWithoutARedrawPerCell) {
    TempDir dir;
    std::string file = "# a KANJIDIC of 376 kanji, grades 1 to 8\n";
    std::vector<std::string> expected;
    for (int lead = 0xB0; lead <= 0xB3; ++lead)
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            const std::string euc{char(lead), char(trail)};
            file += euc + " 3021 G" + std::to_string(1 + trail % 8) + " S7 B1 {test}\n";
            expected.push_back(CodePageToUtf8(euc, 20932));
        }
    file += Utf8ToCodePage("亜", 20932) + " 3021 G9 S7 B1 {not in the grades}\n";
    WriteFileBytes(dir.File("kanjidic"), file);
    profile->WriteString(kDictFilesSection, kKanjidicValue, dir.File("kanjidic"));
    selection->Show();
    Pump(50);
    int paints = 0;
    std::function<void(wxWindow*)> count = [&](wxWindow* w) {
        w->Bind(wxEVT_PAINT, [&paints](wxPaintEvent& e) { ++paints; e.Skip(); });
        for (wxWindow* child : w->GetChildren()) count(child);
    };
    count(selection->GetResultList());
    ASSERT_EQ(selection->Model().restriction, CKanjiSelectModel::kGrade);
    selection->Search();
    EXPECT_EQ(Utf8List(selection->ResultTexts()), expected);
    EXPECT_EQ(Utf8(selection->GetTitle()), "Kanji Selection (376 matches)");
    EXPECT_LE(paints, 4);
    // Every cell is as wide as 愛 in the general font and 15 pixels, the
    // texts unchanged by it.
    wxListCtrl* results = selection->GetResultList();
    wxClientDC dc(results);
    dc.SetFont(MakeFont(SjisGeneralFont()));
    const int cell = dc.GetTextExtent(wxString::FromUTF8("愛")).x + 15;
    EXPECT_GT(cell, 20);
    int columns = 0, lastX = -1;
    for (int i = 0; i < results->GetItemCount(); ++i) {
        wxRect r;
        ASSERT_TRUE(results->GetItemRect(i, r));
        ASSERT_EQ(r.width, cell) << "cell " << i;
        if (r.x != lastX) ++columns, lastX = r.x;
    }
    EXPECT_GT(columns, 1);
    EXPECT_EQ(Utf8(results->GetItemText(0)), expected[0]);
    selection->Hide();
}

// Number fields show their largest values whole: radical 214, the index
// numbers of the range with four digits, and the kanji information's fields.
TEST_F(KanjiWindowsTest, NumberFieldsAreWideEnoughForTheirValues) {
    struct Case { wxWindow* window; int id; const char* widest; };
    const Case cases[] = {
        {selection, CKanjiSelectDlg::kRadicalFieldId, "214"}, {selection, CKanjiSelectDlg::kRangeFromId, "1945"},
        {selection, CKanjiSelectDlg::kRangeToId, "1945"},     {info, CKanjiInfoDlg::kRadicalId, "184"},
        {info, CKanjiInfoDlg::kStrokesId, "29"},              {info, CKanjiInfoDlg::kKanjiAndKanaId, "1945"},
        {info, CKanjiInfoDlg::kNelsonId, "5446"},
    };
    for (const Case& c : cases) {
        auto* field = dynamic_cast<wxControl*>(c.window->FindWindow(c.id));
        ASSERT_NE(field, nullptr) << c.id;
        const int needed = field->GetSizeFromTextSize(field->GetTextExtent(c.widest).x).x;
        EXPECT_GE(field->GetSize().x, needed) << c.id << " " << c.widest;
    }
}

// A double click on a result brings the kanji information window to the
// front when it is open (a minimised one is restored); restored from the
// task bar it lays its fields out again.
TEST_F(KanjiWindowsTest, KanjiInfoComesBackToTheFrontAndIsLaidOut) {
    selection->Query(Sjis("water"), true);
    wxListCtrl* results = selection->GetResultList();
    ASSERT_EQ(results->GetItemCount(), 1);
    results->SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    manager->infoVisible = true;
    selection->OnResultDblClk();
    EXPECT_TRUE(manager->kanjiInfoShown.empty());
    EXPECT_EQ(manager->toolsShown, (std::vector<std::pair<int, bool>>{{KanjiInfo, true}}));

    info->SetSize(500, 420);
    info->ShowText(Sjis("水"), 0);
    info->Layout();
    wxWindow* grade = info->FindWindow(CKanjiInfoDlg::kGradeId);
    const wxPoint laidOut = grade->GetPosition();
    grade->Move(0, 0);  // as sizes taken while minimised leave it
    wxIconizeEvent restored(info->GetId(), false);
    restored.SetEventObject(info);
    info->GetEventHandler()->ProcessEvent(restored);
    EXPECT_EQ(grade->GetPosition(), laidOut);
}

TEST_F(KanjiWindowsTest, ExactEndingFollowsTheDotOfTheQuery) {
    auto* exact = static_cast<wxCheckBox*>(selection->FindWindow(CKanjiSelectDlg::kExactEndingId));
    CStrategyEdit* query = selection->GetQueryField();
    EXPECT_FALSE(exact->IsEnabled());
    EXPECT_FALSE(exact->GetValue());
    query->SetText(Sjis("た.べる"));
    EXPECT_TRUE(exact->IsEnabled());
    exact->SetValue(true);
    query->SetText(Sjis("たべる"));
    EXPECT_FALSE(exact->IsEnabled());
    EXPECT_FALSE(exact->GetValue());
    // Query cuts a multi-line text at its first line end.
    selection->Query(Sjis("water\r\nfire"), true);
    EXPECT_EQ(query->GetText(), "water");
    EXPECT_EQ(Utf8List(selection->ResultTexts()), (std::vector<std::string>{"水"}));
    EXPECT_EQ(Utf8(selection->GetTitle()), "Kanji Selection (1 match)");
}

TEST_F(KanjiWindowsTest, RadicalChartDrawsEveryRadicalAndClicksByCell) {
    CRadicalChart* chart = selection->GetRadicalChart();
    selection->Show();
    selection->ShowRadicalChart();
    ASSERT_TRUE(WaitFor([&] { return chart->IsShown(); }));
    // A click on a number cell other than the first gives the last radical before it.
    chart->ClickCell(8);
    EXPECT_EQ(selection->Model().radicalNumber, "6");
    EXPECT_FALSE(chart->IsShown());
    // The first cell gives nothing: the chart stays.
    selection->ShowRadicalChart();
    ASSERT_TRUE(WaitFor([&] { return chart->IsShown(); }));
    chart->ClickCell(1);
    EXPECT_TRUE(chart->IsShown());
    EXPECT_EQ(selection->Model().radicalNumber, "6");
    chart->Dismiss();
    // Every radical picture has ink.
    for (int id = 170; id <= 175; ++id) {
        wxImage image = RadicalPicture(id, 24).ConvertToImage();
        int dark = 0;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x) dark += image.GetRed(x, y) < 100;
        EXPECT_GT(dark, 8) << id;
    }
    selection->Hide();
}

// ---------------------------------------------------------------------------

class DictFilesDialogTest : public JapaneseLanguagesTest {
protected:
    ScopedProgressFactory<> progress;
    TempDir dir;
    std::shared_ptr<RecordingShell> shell = std::make_shared<RecordingShell>();
    ScopedInstall<IShell> shellSlot{shell};
    void SetUp() override {
        JapaneseLanguagesTest::SetUp();
        ResetDictSetupState();
        WriteFileBytes(dir.File("edict"), ReadFileBytes(DictFixture("small.euc.edict")));
        WriteFileBytes(dir.File("kanjidic"), ReadFileBytes(DictFixture("small.kanjidic")));
    }
    void TearDown() override {
        ResetDictSetupState();
        ClearKanjiCache();
        JapaneseLanguagesTest::TearDown();
    }
    // Runs the index dialog of the setup with action while it shows.
    void GenerateWith(CDictFilesDlg& dlg, std::function<void(CEdictIndexDialog*)> action) {
        gui::ModalSteps modal({gui::OnTitled("Generate Edict index file", [action](wxDialog* d) {
            auto* index = static_cast<CEdictIndexDialog*>(d);
            action(index);
            index->EndModal(wxID_OK);
        })});
        dlg.OnGenerateIndex();
        EXPECT_TRUE(modal.AllDone(0));
    }
};

// A user interface that presses Stop while it answers the overwrite question.
class StoppingUi : public ScriptedUi {
public:
    CEdictIndexDialog* dialog = nullptr;
    int MessageBox(const std::string& text, const std::string& caption, int buttons, int icon) override {
        if (caption == "Overwriting index file" && dialog) dialog->OnStop();
        return ScriptedUi::MessageBox(text, caption, buttons, icon);
    }
};

TEST_F(DictFilesDialogTest, SetUpFromEmptySettingsAndGenerateTheIndex) {
    CDictFilesDlg dlg(nullptr);
    dlg.proposalFolders = {dir.Path()};
    dlg.Init();
    auto* list = static_cast<wxListBox*>(dlg.FindWindow(CDictFilesDlg::kListId));
    ASSERT_EQ(Items(list), (std::vector<std::string>{"Japanese <-> English"}));
    auto text = [&](int id) { return Utf8(static_cast<wxTextCtrl*>(dlg.FindWindow(id))->GetValue()); };
    EXPECT_EQ(text(CDictFilesDlg::kTextPathId), dir.File("edict"));
    EXPECT_EQ(text(CDictFilesDlg::kIndexPathId), dir.File("edict.jdx"));
    EXPECT_EQ(text(CDictFilesDlg::kKanjidicPathId), dir.File("kanjidic"));
    EXPECT_EQ(Utf8(dlg.FindWindow(CDictFilesDlg::kLinesId)->GetLabel()), "18");
    EXPECT_TRUE(static_cast<wxToggleButton*>(dlg.FindWindow(CDictFilesDlg::kActiveId))->GetValue());
    EXPECT_FALSE(dlg.FindWindow(CDictFilesDlg::kIndexId)->IsEnabled());  // no index yet

    std::string status;
    GenerateWith(dlg, [&](CEdictIndexDialog* index) {
        index->OnGenerate();
        status = Utf8(index->GetStatusText());
    });
    const std::string indexBytes = ReadFileBytes(dir.File("edict.jdx"));
    ASSERT_FALSE(indexBytes.empty());
    EXPECT_EQ(status, "SUCCESS: " + std::to_string(indexBytes.size() / 4) + " positions written to " + dir.File("edict.jdx"));
    EXPECT_TRUE(dlg.FindWindow(CDictFilesDlg::kIndexId)->IsEnabled());
    EXPECT_TRUE(static_cast<wxCheckBox*>(dlg.FindWindow(CDictFilesDlg::kIndexId))->GetValue());

    // Stop: the old index stays as it was.
    {
        ScopedUi<StoppingUi> stopping;
        GenerateWith(dlg, [&](CEdictIndexDialog* index) {
            stopping->dialog = index;
            static_cast<wxCheckBox*>(index->FindWindow(CEdictIndexDialog::kTranslationsAllId))->SetValue(true);
            index->OnGenerate();
            status = Utf8(index->GetStatusText());
            EXPECT_TRUE(index->FindWindow(CEdictIndexDialog::kGenerateId)->IsEnabled());
            EXPECT_FALSE(index->FindWindow(CEdictIndexDialog::kStopId)->IsEnabled());
        });
    }
    EXPECT_EQ(status, "Stopped.");
    EXPECT_EQ(ReadFileBytes(dir.File("edict.jdx")), indexBytes);

    // OK writes the settings.
    dlg.OnOk();
    EXPECT_EQ(profile->GetInt(kDictFilesSection, kEdictCountValue, 0), 1);
    EXPECT_EQ(profile->GetString(kDictFilesSection, "Edict1", ""),
              "+|Japanese <-> English|" + dir.File("edict") + "|" + dir.File("edict.jdx") + "|18|Japanese|1");
    EXPECT_EQ(profile->GetString(kDictFilesSection, kKanjidicValue, ""), dir.File("kanjidic"));

    // The download page opens in the browser.
    wxCommandEvent download(wxEVT_BUTTON, CDictFilesDlg::kDownloadId);
    dlg.GetEventHandler()->ProcessEvent(download);
    EXPECT_EQ(shell->opened, (std::vector<std::string>{DictionaryDownloadPage()}));
}

// The index dialog's status shows a long index path whole (wrapped to the
// dialog's width), with a progress bar of the toolkit's own height; the
// setup's "Index" label is usable exactly when its box is, and a box that
// cannot be used is not ticked.
TEST_F(DictFilesDialogTest, TheIndexStatusShowsTheWholePath) {
    const std::string folder = dir.File(std::string(90, 'd') + "/" + std::string(70, 'e'));
    ASSERT_TRUE(wxFileName::Mkdir(Wx(folder), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    CDictFilesDlg dlg(nullptr);
    dlg.proposalFolders = {dir.Path()};
    dlg.Init();
    static_cast<wxTextCtrl*>(dlg.FindWindow(CDictFilesDlg::kIndexPathId))->SetValue(Wx(folder + "/edict.jdx"));
    std::string status;
    GenerateWith(dlg, [&](CEdictIndexDialog* index) {
        index->OnGenerate();
        status = Utf8(index->GetStatusText());
        auto* line = static_cast<wxStaticText*>(index->FindWindow(CEdictIndexDialog::kStatusId));
        const wxArrayString lines = wxSplit(line->GetLabel(), '\n', 0);
        EXPECT_EQ(wxJoin(lines, ' ', 0).Freq('/'), Wx(status).Freq('/'));
        for (const wxString& l : lines) EXPECT_LE(line->GetTextExtent(l).x, line->GetSize().x) << l;
        EXPECT_GE(line->GetSize().y, int(lines.size()) * line->GetCharHeight());
        EXPECT_GT(lines.size(), 1u);
        auto* bar = static_cast<wxGauge*>(index->FindWindow(CEdictIndexDialog::kProgressId));
        wxGauge plain(index, wxID_ANY, 100);
        EXPECT_EQ(bar->GetSize().y, plain.GetBestSize().y);
    });
    EXPECT_NE(status.find(folder + "/edict.jdx"), std::string::npos) << status;

    // The label "Index" goes with its check box.
    wxWindow* box = dlg.FindWindow(CDictFilesDlg::kIndexId);
    wxWindow* label = dlg.FindWindow(CDictFilesDlg::kIndexLabelId);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(Utf8(label->GetLabel()), "Index");
    EXPECT_TRUE(box->IsEnabled());
    EXPECT_TRUE(label->IsEnabled());
    static_cast<wxTextCtrl*>(dlg.FindWindow(CDictFilesDlg::kIndexPathId))->SetValue(Wx(dir.File("missing.jdx")));
    EXPECT_FALSE(box->IsEnabled());
    EXPECT_FALSE(label->IsEnabled());
    EXPECT_FALSE(static_cast<wxCheckBox*>(box)->GetValue());  // an unusable box shows no tick
}

// The index dialog keeps its size, as the window manager gave it, when the
// success line naming a long index path appears, and that line is read
// whole within it.
TEST_F(DictFilesDialogTest, TheIndexDialogKeepsItsSizeWhenTheSuccessLineShows) {
    const std::string folder = dir.File(std::string(60, 'd') + "/" + std::string(50, 'e'));
    ASSERT_TRUE(wxFileName::Mkdir(Wx(folder), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    CDictFilesDlg dlg(nullptr);
    dlg.proposalFolders = {dir.Path()};
    dlg.Init();
    static_cast<wxTextCtrl*>(dlg.FindWindow(CDictFilesDlg::kIndexPathId))->SetValue(Wx(folder + "/edict.jdx"));
    std::string status;
    GenerateWith(dlg, [&](CEdictIndexDialog* index) {
        // Once shown, the size settles (the window manager's configure).
        ASSERT_TRUE(gui::WaitUntilPlaced(index, {10, false, {}, 5000}));
        const wxSize size = index->GetSize(), client = index->GetClientSize();
        index->OnGenerate();
        status = Utf8(index->GetStatusText());
        ASSERT_EQ(status.rfind("SUCCESS: ", 0), 0u) << status;
        const bool changed = WaitFor([&] { return index->GetSize() != size || index->GetClientSize() != client; }, 1000);
        EXPECT_FALSE(changed) << index->GetSize().x << "x" << index->GetSize().y << " from " << size.x << "x" << size.y;
        auto* line = static_cast<wxStaticText*>(index->FindWindow(CEdictIndexDialog::kStatusId));
        const wxArrayString lines = wxSplit(line->GetLabel(), '\n', 0);
        EXPECT_EQ(wxJoin(lines, ' ', 0).Freq('/'), Wx(status).Freq('/')) << line->GetLabel();
        for (const wxString& l : lines) EXPECT_LE(line->GetTextExtent(l).x, line->GetSize().x) << l;
        EXPECT_GE(line->GetSize().y, int(lines.size()) * line->GetCharHeight());
        EXPECT_LE(line->GetRect().GetBottom(), index->FindWindow(CEdictIndexDialog::kProgressId)->GetRect().GetTop());
    });
    EXPECT_NE(status.find(folder + "/edict.jdx"), std::string::npos) << status;
}

// Close is the dialog's default button: Enter where the dialog opens (on its
// first control, the read-only dictionary path) closes it.
TEST_F(DictFilesDialogTest, EnterClosesTheIndexDialog) {
    CDictFilesDlg dlg(nullptr);
    dlg.proposalFolders = {dir.Path()};
    dlg.Init();
    bool shown = false, closed = false;
    gui::ModalSteps modal({gui::OnTitled("Generate Edict index file", [&](wxDialog* d) {
        shown = true;
        ASSERT_TRUE(WaitFor([&] {
            wxWindow* f = wxWindow::FindFocus();
            return d->IsActive() && f && d->IsDescendant(f);
        }, 5000));
        wxUIActionSimulator().Char(WXK_RETURN);
        closed = WaitFor([&] { return !d->IsShown(); }, 3000);
        if (!closed) d->EndModal(wxID_CANCEL);
    })});
    dlg.OnGenerateIndex();
    EXPECT_TRUE(modal.AllDone(0));
    EXPECT_TRUE(shown);
    EXPECT_TRUE(closed) << "Enter left the index dialog open";
}

// An index that cannot be written: the error box names the index file and
// the reason; the dialog goes back to idle without a success.
TEST_F(DictFilesDialogTest, AnIndexThatCannotBeWrittenIsNamedWithTheReason) {
    CDictFilesDlg dlg(nullptr);
    dlg.proposalFolders = {dir.Path()};
    dlg.Init();
    const std::string index = dir.File("edict") + "/edict.jdx";  // "edict" is a file
    static_cast<wxTextCtrl*>(dlg.FindWindow(CDictFilesDlg::kIndexPathId))->SetValue(Wx(index));
    std::string status;
    GenerateWith(dlg, [&](CEdictIndexDialog* index) {
        index->OnGenerate();
        status = Utf8(index->GetStatusText());
        EXPECT_TRUE(index->FindWindow(CEdictIndexDialog::kGenerateId)->IsEnabled());
    });
    EXPECT_EQ(status.find("SUCCESS"), std::string::npos) << status;
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->boxes[0].caption, "ERROR");
    EXPECT_EQ(ui->boxes[0].text, "can't handle file(s)\n" + index + ": " + dir.File("edict") + " is not a folder");
}

TEST_F(DictFilesDialogTest, AddRemoveAndPathsAsTheUserEditsThem) {
    CDictFilesDlg dlg(nullptr);
    dlg.proposalFolders = {dir.File("none")};
    dlg.Init();
    auto* list = static_cast<wxListBox*>(dlg.FindWindow(CDictFilesDlg::kListId));
    EXPECT_EQ(list->GetCount(), 0u);
    EXPECT_FALSE(dlg.FindWindow(CDictFilesDlg::kTitleId)->IsEnabled());

    // Add asks for a name; a taken name is refused and asked again.
    std::vector<std::string> names = {"Names", "Names", "Words"};
    size_t asked = 0;
    ScopedModalAnswer answer([&](wxDialog* d) {
        if (d->GetTitle() != "Enter symbolic name") return int(wxID_NONE);
        auto* edit = static_cast<wxTextCtrl*>(d->FindWindow(1005));
        if (asked >= names.size()) return int(wxID_CANCEL);
        edit->SetValue(Wx(names[asked++]));
        d->TransferDataFromWindow();
        return int(wxID_OK);
    });
    dlg.OnAdd();
    dlg.OnAdd();
    EXPECT_EQ(Items(list), (std::vector<std::string>{"Names", "Words"}));
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->boxes[0].text, "Please select a different name");
    EXPECT_EQ(ui->boxes[0].caption, "Names");
    EXPECT_EQ(Utf8(list->GetStringSelection()), "Words");
    EXPECT_EQ(Utf8(dlg.FindWindow(CDictFilesDlg::kLinesId)->GetLabel()), "-1");

    // Typing a text path counts its lines at once.
    static_cast<wxTextCtrl*>(dlg.FindWindow(CDictFilesDlg::kTextPathId))->SetValue(Wx(dir.File("edict")));
    EXPECT_EQ(Utf8(dlg.FindWindow(CDictFilesDlg::kLinesId)->GetLabel()), "18");
    // A typed KANJIDIC path is written once the field is left, when it
    // names a readable file; nothing is read while it is typed.
    auto* kanjidic = static_cast<wxTextCtrl*>(dlg.FindWindow(CDictFilesDlg::kKanjidicPathId));
    dlg.Show();  // a hidden dialog takes nothing typed: it was cancelled
    auto leave = [kanjidic] {
        wxFocusEvent left(wxEVT_KILL_FOCUS, kanjidic->GetId());
        left.SetEventObject(kanjidic);
        kanjidic->GetEventHandler()->ProcessEvent(left);
        Pump(20);
    };
    kanjidic->SetValue(Wx(dir.Path()));
    leave();
    EXPECT_FALSE(profile->HasValue(kDictFilesSection, kKanjidicValue));
    kanjidic->SetValue(Wx(dir.File("kanjidic")));
    EXPECT_FALSE(profile->HasValue(kDictFilesSection, kKanjidicValue)) << "typed, not left";
    leave();
    EXPECT_EQ(profile->GetString(kDictFilesSection, kKanjidicValue, ""), dir.File("kanjidic"));
    EXPECT_EQ(GetKanjiCacheCount(), 14);

    // A title edited into another record's title is refused.
    auto* title = static_cast<wxTextCtrl*>(dlg.FindWindow(CDictFilesDlg::kTitleId));
    title->SetValue("Names");
    dlg.OnOk();
    EXPECT_EQ(ui->boxes.back().text, "Please select a different name");
    EXPECT_EQ(Utf8(title->GetValue()), "Words");
    EXPECT_FALSE(profile->HasValue(kDictFilesSection, kEdictCountValue));

    // Remove the selected line: the line above is selected.
    dlg.OnRemove();
    EXPECT_EQ(Items(list), (std::vector<std::string>{"Names"}));
    EXPECT_EQ(Utf8(list->GetStringSelection()), "Names");
    dlg.OnOk();
    EXPECT_EQ(GetEdictCount(), 1);
    EXPECT_EQ(ReadDictFileSettings(0).title, "Names");
    EXPECT_EQ(ReadDictFileSettings(0).lineCount, 0);
}

}  // namespace

// ---------------------------------------------------------------------------
// The shell's tool-window host with the kanji windows plugged in.

#include "widgets/Ids.h"
#include "app/MainFrame.h"
#include "app/MemoraApp.h"
#include "dicttools/ToolWindowHost.h"
#include "tests/gui/ShellFixture.h"
#include "tests/gui/GuiSteps.h"
#include "tests/support/TestServices.h"

namespace {

class KanjiShellTest : public gui::WithTestDictionaries<ShellTest> {
protected:
    void SetUp() override {
        WithTestDictionaries::SetUp();
        ASSERT_TRUE(Start());
    }
    void RunMain(int command) {
        wxCommandEvent e(wxEVT_MENU, ids::WxId(command));
        App().GetMainFrameWnd()->GetEventHandler()->ProcessEvent(e);
        Pump(10);
    }
};

TEST_F(KanjiShellTest, TheHostOpensTheKanjiWindowsAndTheSetup) {
    // Select Kanji opens the selection window; a kanji sent on opens the information window.
    RunMain(ids::SelectKanji);
    ToolWindowManagerRef host = GetToolWindowManager();
    ASSERT_TRUE(host->IsToolVisible(KanjiSelection));
    auto* selection = dynamic_cast<CKanjiSelectDlg*>(host->GetKanjiSelection());
    ASSERT_NE(selection, nullptr);
    GetLanguageTools()->ShowKanjiSelection(Sjis("water"));
    EXPECT_EQ(Utf8List(selection->ResultTexts()), (std::vector<std::string>{"水"}));
    GetLanguageTools()->ShowKanjiInfo(Sjis("水"), 0);
    ASSERT_TRUE(host->IsToolVisible(KanjiInfo));
    auto* info = dynamic_cast<CKanjiInfoDlg*>(host->GetKanjiInfo());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(Utf8(info->GetKanjiDisplay()->GetGlyph()), "水");
    // The setup of the Dictionaries menu is the dictionary files dialog.
    bool shown = false;
    gui::ModalSteps modal({gui::OnTitled("Dictionary files", [&](wxDialog* d) {
        shown = true;
        d->EndModal(wxID_CANCEL);
    })});
    RunMain(ids::DictSetup);
    EXPECT_TRUE(modal.AllDone(0));
    EXPECT_TRUE(shown);
    EXPECT_EQ(GetDictSetupState(), 1);  // complete: no question was asked
    EXPECT_TRUE(ui->boxes.empty());
}

}  // namespace

TEST_F(KanjiWindowsTest, F7OfTheKanjiListAndTheRowActionOnlyOnAClick) {
    // F7 with the kanji list active queries the kanji selection.
    info->ShowText(Sjis("食"), 0);
    SelectRow(info->GetList(CKanjiInfoModel::kKanji), 0);
    ASSERT_EQ(info->ActiveList(), CKanjiInfoModel::kKanji);
    wxCommandEvent f7(wxEVT_MENU, CCommonDialogBase::kSelectKanji);
    info->GetEventHandler()->ProcessEvent(f7);
    ASSERT_EQ(manager->kanjiSelectionShown.size(), 1u);
    EXPECT_EQ(manager->kanjiSelectionShown[0], Sjis("食"));

    // Selecting result rows without a click adds nothing to the kanji
    // information; focusing the query field takes the selection mark away.
    info->Clear();
    manager->infoVisible = true;
    wxListCtrl* results = selection->GetResultList();
    selection->GetQueryField()->SetText(Sjis("日"));
    selection->Search();
    ASSERT_GT(results->GetItemCount(), 0);
    results->SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    Pump(10);
    EXPECT_TRUE(Items(info->GetList(CKanjiInfoModel::kKanji)).empty());
    wxWindow* q = selection->GetQueryField()->IsNative()
                      ? static_cast<wxWindow*>(selection->GetQueryField()->GetNativeControl())
                      : selection->GetQueryField();
    wxFocusEvent focus(wxEVT_SET_FOCUS, q->GetId());
    focus.SetEventObject(q);
    q->GetEventHandler()->ProcessEvent(focus);
    EXPECT_EQ(results->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED), -1);
}

// A larger kanji window keeps its controls at their anchors: lists grow with
// the edges they follow, the fields move with the bottom edge, the kanji
// display with both edges; the selection window's result list grows.
TEST_F(KanjiWindowsTest, ResizedKanjiWindowsKeepTheirControlsAnchored) {
    info->Show();
    Pump(50);
    auto rect = [](wxWindow* w, int id) { return w->FindWindow(id)->GetRect(); };
    const wxRect kanji = rect(info, CKanjiInfoDlg::kKanjiListId), meanings = rect(info, CKanjiInfoDlg::kMeaningListId),
                 grade = rect(info, CKanjiInfoDlg::kGradeId), display = rect(info, CKanjiInfoDlg::kKanjiDisplayId),
                 kun = rect(info, CKanjiInfoDlg::kKunListId);
    info->SetSize(info->GetSize() + wxSize(100, 80));
    ASSERT_TRUE(WaitFor([&] { return rect(info, CKanjiInfoDlg::kMeaningListId) != meanings; }, 2000));
    Pump(50);
    const wxSize grew(100, 80);
    EXPECT_EQ(rect(info, CKanjiInfoDlg::kKanjiListId), wxRect(kanji.GetPosition(), kanji.GetSize() + wxSize(0, grew.y)));
    EXPECT_EQ(rect(info, CKanjiInfoDlg::kMeaningListId), wxRect(meanings.GetPosition(), meanings.GetSize() + grew));
    EXPECT_EQ(rect(info, CKanjiInfoDlg::kGradeId), wxRect(grade.GetPosition() + wxPoint(0, grew.y), grade.GetSize()));
    EXPECT_EQ(rect(info, CKanjiInfoDlg::kKanjiDisplayId),
              wxRect(display.GetPosition() + wxPoint(grew.x, grew.y), display.GetSize()));
    EXPECT_EQ(rect(info, CKanjiInfoDlg::kKunListId).GetBottom(), kun.GetBottom() + grew.y);
    EXPECT_GT(rect(info, CKanjiInfoDlg::kKunListId).GetTop(), kun.GetTop());

    selection->Show();
    Pump(50);
    const wxRect results = rect(selection, CKanjiSelectDlg::kResultListId);
    selection->SetSize(selection->GetSize() + wxSize(60, 40));
    ASSERT_TRUE(WaitFor([&] { return rect(selection, CKanjiSelectDlg::kResultListId) != results; }, 2000));
    Pump(50);
    EXPECT_EQ(rect(selection, CKanjiSelectDlg::kResultListId), wxRect(results.GetPosition(), results.GetSize() + wxSize(60, 40)));
}
