/*
 * Exercises the language tools at the base, Far-East and Japanese levels against the fixture's
 * in-memory settings store, clipboard and UI. The tests follow how the process-wide holder
 * creates, keeps and replaces the tools object when the general font or language changes, and how
 * the "Fonts" settings are read and written. They also cover which filters, format numbers,
 * text-input kinds, strategies and EUC/Shift-JIS conversions each level picks. Two doubles script
 * the language chooser and log the calls forwarded to the tool-window manager and text pad, so a
 * test can compare whole call sequences.
 */
#include "tests/core/lang_test_support.h"

#include "dict/FarEastLanguageTools.h"
#include "lang/JString.h"
#include "lang/LanguageStrategy.h"

namespace {
using namespace langtest;

// Answers the language choice from a script and records the requests.
class ScriptedChooser : public ILanguageChooser {
public:
    // The chooser's outcome is fixed at construction. calls and requested point at the test's own
    // locals, so they stay readable after the chooser is handed to InstallService as a unique_ptr.
    ScriptedChooser(bool ok, FontSpec font, std::string name, int* calls, std::string* requested)
        : ok_(ok), font_(std::move(font)), name_(std::move(name)), calls_(calls), requested_(requested) {}
    // The call is counted and the incoming name recorded before the outcome is checked, so a
    // refused choice still shows in both; on refusal, font and name are left exactly as the caller
    // passed them.
    bool Choose(FontSpec& font, std::string& name, void*) override {
        ++*calls_;
        *requested_ = name;
        if (!ok_) return false;
        font = font_;
        name = name_;
        return true;
    }

private:
    bool ok_;
    FontSpec font_;
    std::string name_;
    int* calls_;
    std::string* requested_;
};

// A manager that records what the language tools pass on.
class RecordingManager : public CToolWindowManager, public CTextpad {
public:
    // Every override appends one string naming the call and its arguments, so a test checks order
    // and content with a single vector comparison.
    std::vector<std::string> calls;
    bool chooseOk = false;
    FontSpec chosenFont;
    std::string chosenName;

    // Logs the requested name first, then succeeds only when chooseOk is set, copying chosenFont
    // and chosenName into the caller's arguments.
    bool ChooseFont(FontSpec& font, std::string& name, void*) override {
        calls.push_back("ChooseFont(" + name + ")");
        if (!chooseOk) return false;
        font = chosenFont;
        name = chosenName;
        return true;
    }
    void ShowListCreator(const std::string& text, bool analyze) override {
        calls.push_back("ShowListCreator(" + text + "," + (analyze ? "1" : "0") + ")");
    }
    void ShowKanjiInfo(const std::string& text, int index) override {
        calls.push_back("ShowKanjiInfo(" + text + "," + std::to_string(index) + ")");
    }
    void ShowKanjiSelection(const std::string& text) override { calls.push_back("ShowKanjiSelection(" + text + ")"); }
    // Returning this sends text-pad calls into the same log, interleaved with the manager calls in
    // the order they happen.
    CTextpad* GetTextpad() override { return this; }
    void PasteToListCreator() override { calls.push_back("PasteToListCreator"); }
    void PasteToKanjiInfo() override { calls.push_back("PasteToKanjiInfo"); }
    void PasteToKanjiSelection() override { calls.push_back("PasteToKanjiSelection"); }
    void UpdateToolControls() override { calls.push_back("UpdateToolControls"); }
    void RunDictionarySetup(void*, const std::string& title) override { calls.push_back("Setup(" + title + ")"); }
    void ShowAndFocus() override { calls.push_back("Textpad.Show"); }
    void AppendLine(const std::string& text) override { calls.push_back("Textpad.Append(" + text + ")"); }
    void ReplaceSelection(const std::string& text) override { calls.push_back("Textpad.Replace(" + text + ")"); }
};

// Writes the general-font settings as a stored profile holds them: bold and italic as 0 or 1, and
// the charset under the key spelled "GeneralFontCharSet".
void WriteFonts(IProfile& p, const std::string& face, int size, int charset, int bold = 0, int italic = 0) {
    p.WriteString("Fonts", "GeneralFont", face);
    p.WriteInt("Fonts", "GeneralFontSize", size);
    p.WriteInt("Fonts", "GeneralFontCharSet", charset);
    p.WriteInt("Fonts", "GeneralFontIsBold", bold);
    p.WriteInt("Fonts", "GeneralFontIsItalic", italic);
}

// The holder builds a base object on first use and returns the same pointer until it is replaced;
// reinstalling the same object changes nothing.
TEST_F(LangToolsTest, HolderMakesABaseObjectOnceAndKeepsAReinstalledObject) {
    auto first = GetLanguageTools();
    EXPECT_EQ(GetLanguageTools(), first);
    EXPECT_FALSE(first->SupportsAdvancedSettings());
    SetLanguageTools(first);
    EXPECT_EQ(GetLanguageTools(), first);

    std::weak_ptr<CLanguageTools> weak = first;
    first.reset();
    CreateJapaneseLanguageTools();
    // The weak pointer can expire only because the local was reset first and
    // CreateJapaneseLanguageTools dropped the holder's reference to the base object.
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(GetLanguageTools()->GetDefaultFontName(), "MS Gothic");
}

TEST_F(LangToolsTest, GeneralFontDefaultsAndSettings) {
    // Without settings each level takes its own default face (the Far-East
    // levels the Japanese predefined font), so a predefined language is current.
    CJapaneseLanguageTools tools;
    // Heights are in tenths with 140 as the default. Weight 400, no italic and pitch-and-family 64
    // are common to every default here, while the base level pairs Arial with charset 128.
    EXPECT_EQ(tools.GetGeneralFont(), (FontSpec{"MS Gothic", 140, 400, false, 128, 64}));
    EXPECT_EQ(tools.GetWesternFont(), (FontSpec{"Arial", 140, 400, false, 0, 64}));
    EXPECT_EQ(CLanguageTools().GetGeneralFont(), (FontSpec{"Arial", 140, 400, false, 128, 64}));

    // A face longer than 31 characters keeps its first 31; size 100 gives height 100, bold 1 gives
    // weight 700 and italic 1 gives true.
    WriteFonts(*profile, "A very long face name that goes past the limit", 100, 129, 1, 1);
    profile->WriteInt("Fonts", "GeneralFontPAF", 49);
    CLanguageTools read;
    FontSpec general = read.GetGeneralFont();
    EXPECT_EQ(general.face, "A very long face name that goes");
    EXPECT_EQ(general.face.size(), 31u);
    EXPECT_EQ(general.heightTenths, 100);
    EXPECT_EQ(general.weight, 700);
    EXPECT_TRUE(general.italic);
    EXPECT_EQ(general.charset, 129);  // written as ...CharSet, read as ...Charset
    EXPECT_EQ(general.pitchAndFamily, 49);
    // The western font keeps face Arial and charset 0 but takes height, weight, italic and
    // pitch-and-family from the stored general settings.
    EXPECT_EQ(read.GetWesternFont(), (FontSpec{"Arial", 100, 700, true, 0, 49}));
    EXPECT_EQ(read.CreateWesternFont(-19), (FontSpec{"Arial", -19, 100, true, 0, 49}));
    EXPECT_EQ(read.CreateGeneralFont(-19).heightTenths, -19);
}

TEST_F(LangToolsTest, GeneralLogFontBounds) {
    // Each case is size, minimum, maximum and result. A zero bound is not applied, the minimum
    // raises 40 to 50, and when the minimum 150 exceeds the maximum 120 the maximum decides,
    // giving 120.
    struct Case { int size, minSize, maxSize, expected; } cases[] = {
        {40, 50, 0, 50}, {140, 0, 120, 120}, {140, 150, 120, 120}, {140, 0, 0, 140}, {100, 60, 160, 100},
    };
    for (const Case& c : cases) {
        profile->WriteInt("Fonts", "GeneralFontSize", c.size);
        CLanguageTools tools;
        EXPECT_EQ(tools.GetGeneralLogFont(c.minSize, c.maxSize).heightTenths, c.expected)
            << c.size << " " << c.minSize << " " << c.maxSize;
    }
}

// With bold stored, any weight above 400 counts as the general font and 400 does not; without
// bold, weights up to 400 match and 401 does not. The face comparison is case-sensitive, and
// pitch-and-family must match too.
TEST_F(LangToolsTest, IsGeneralFontRules) {
    WriteFonts(*profile, "MS Gothic", 140, 128, 1, 0);
    CLanguageTools bold;
    FontSpec f = bold.GetGeneralFont();
    EXPECT_TRUE(bold.IsGeneralFont(f));
    for (int w : {401, 700, 1000}) {
        f.weight = w;
        EXPECT_TRUE(bold.IsGeneralFont(f)) << w;
    }
    f.weight = 400;
    EXPECT_FALSE(bold.IsGeneralFont(f));
    f = bold.GetGeneralFont();
    f.face = "ms gothic";
    EXPECT_FALSE(bold.IsGeneralFont(f));
    f = bold.GetGeneralFont();
    f.pitchAndFamily = 1;
    EXPECT_FALSE(bold.IsGeneralFont(f));

    profile->WriteInt("Fonts", "GeneralFontIsBold", 0);
    CLanguageTools normal;
    f = normal.GetGeneralFont();
    for (int w : {0, 100, 400}) {
        f.weight = w;
        EXPECT_TRUE(normal.IsGeneralFont(f)) << w;
    }
    f.weight = 401;
    EXPECT_FALSE(normal.IsGeneralFont(f));
}

TEST_F(LangToolsTest, SetGeneralFontWritesTheSettingsAndReleasesTheObject) {
    CreateJapaneseLanguageTools();
    auto tools = GetLanguageTools();
    size_t writes = profile->WriteCount();
    // Setting the font already in use returns false, writes nothing and leaves the holder's object
    // in place.
    EXPECT_FALSE(tools->SetGeneralFont(tools->GetGeneralFont()));
    EXPECT_EQ(profile->WriteCount(), writes);
    EXPECT_EQ(GetLanguageTools(), tools);

    EXPECT_TRUE(tools->SetGeneralFont(FontSpec{"Gulim", 120, 700, true, 129, 34}));
    EXPECT_EQ(profile->GetString("Fonts", "GeneralFont", ""), "Gulim");
    EXPECT_EQ(profile->GetInt("Fonts", "GeneralFontSize", 0), 120);
    EXPECT_EQ(profile->GetInt("Fonts", "GeneralFontIsBold", 0), 1);
    EXPECT_EQ(profile->GetInt("Fonts", "GeneralFontIsItalic", 0), 1);
    EXPECT_EQ(profile->GetInt("Fonts", "GeneralFontCharset", 0), 129);
    EXPECT_EQ(profile->GetInt("Fonts", "GeneralFontPAF", 0), 34);
    auto names = profile->ValueNames("Fonts");
    // After the write both spellings of the charset key exist in "Fonts"; the reads above use
    // "GeneralFontCharset".
    EXPECT_NE(std::find(names.begin(), names.end(), "GeneralFontCharSet"), names.end());
    // The caller's reference still works; the holder makes a new base object.
    EXPECT_EQ(tools->GetGeneralCharset(), 129);
    auto next = GetLanguageTools();
    EXPECT_NE(next, tools);
    EXPECT_EQ(next->GetGeneralFont(), (FontSpec{"Gulim", 120, 700, true, 129, 34}));
}

TEST_F(LangToolsTest, CurrentLanguageFollowsTheGeneralFont) {
    // A general font of Arial with charset 128 matches no record.
    WriteFonts(*profile, "Arial", 140, 128, 0, 0);
    CreateJapaneseLanguageTools();
    // The predefined language records are written into the settings store, so a later object can
    // select them by index.
    GetLanguageTools()->AddMissingPredefinedLanguages();
    EXPECT_EQ(GetLanguageTools()->GetCurrentLanguageName(), "no language");

    auto before = GetLanguageTools();
    std::weak_ptr<CLanguageTools> weakBefore = before;
    // Selecting record 3 on a Japanese-level object writes that record's font and puts a new
    // Japanese-level object in the holder, while the test's old pointer stays usable until it is
    // released.
    EXPECT_TRUE(before->SelectLanguage(3));
    auto after = GetLanguageTools();
    EXPECT_NE(after, before);
    EXPECT_TRUE(after->SupportsAdvancedSettings());
    EXPECT_EQ(after->GetDefaultFontName(), "MS Gothic");  // a new Japanese-level object
    EXPECT_EQ(after->GetCurrentLanguageName(), "Chinese simplified");
    EXPECT_EQ(before->GetCurrentLanguageName(), "no language");  // the old object still answers
    before.reset();
    EXPECT_TRUE(weakBefore.expired());

    size_t writes = profile->WriteCount();
    // Selecting the record already current, index 0 or index 6 each returns false, with no write
    // and no new object.
    EXPECT_FALSE(after->SelectLanguage(3));
    EXPECT_FALSE(after->SelectLanguage(0));
    EXPECT_FALSE(after->SelectLanguage(6));
    EXPECT_EQ(profile->WriteCount(), writes);
    EXPECT_EQ(GetLanguageTools(), after);

    EXPECT_TRUE(GetLanguageTools()->SelectLanguage(2));
    EXPECT_EQ(GetLanguageTools()->GetCurrentLanguageName(), "Japanese");
    EXPECT_TRUE(GetLanguageTools()->GetLanguageStrategy()->IsJapanese());
    EXPECT_TRUE(GetLanguageTools()->IsKanjiLanguage(""));
}

TEST_F(LangToolsTest, BaseSelectLanguageLeavesTheHolderEmpty) {
    // The records go in through a separate object; because they live in the settings store, the
    // holder's own base object finds them.
    CLanguageTools seed;
    seed.AddMissingPredefinedLanguages();
    auto base = GetLanguageTools();
    // Record 1 writes face Arial and charset 0, and the holder's next object is again base level,
    // with no advanced settings, and reports English.
    EXPECT_TRUE(base->SelectLanguage(1));
    EXPECT_EQ(profile->GetString("Fonts", "GeneralFont", ""), "Arial");
    EXPECT_EQ(profile->GetInt("Fonts", "GeneralFontCharset", -1), 0);
    auto next = GetLanguageTools();
    EXPECT_NE(next, base);
    EXPECT_FALSE(next->SupportsAdvancedSettings());
    EXPECT_EQ(next->GetCurrentLanguageName(), "English");
}

TEST_F(LangToolsTest, EditLanguagesAtTheFarEastLevel) {
    int calls = 0;
    std::string requested;
    FontSpec korean{"Gulim", 140, 400, false, 129, 64};
    InstallService<ILanguageChooser>(std::make_unique<ScriptedChooser>(true, korean, "Korean", &calls, &requested));
    CreateFarEastLanguageTools();
    auto tools = GetLanguageTools();

    std::string name = "Japanese";
    size_t writes = profile->WriteCount();
    // Mode 0 asks the chooser with the current name and hands back the chosen name, but applies
    // nothing: there is no write and the holder keeps the same object.
    EXPECT_TRUE(tools->EditLanguages(name, 0, nullptr));
    EXPECT_EQ(requested, "Japanese");
    EXPECT_EQ(name, "Korean");
    EXPECT_EQ(profile->WriteCount(), writes);
    EXPECT_EQ(GetLanguageTools(), tools);

    name.clear();
    // Mode 2 still asks the chooser, as the count of 2 shows, yet reports false and keeps the
    // holder's object.
    EXPECT_FALSE(tools->EditLanguages(name, 2, nullptr));
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(GetLanguageTools(), tools);

    // Mode 1 applies the chosen font, so the holder's next object is a new one with advanced
    // settings and the Korean font.
    EXPECT_TRUE(tools->EditLanguages(name, 1, nullptr));
    auto next = GetLanguageTools();
    EXPECT_NE(next, tools);
    EXPECT_EQ(next->GetGeneralFont(), korean);
    EXPECT_TRUE(next->SupportsAdvancedSettings());

    // Applying the current language again still installs a fresh object.
    EXPECT_TRUE(next->EditLanguages(name, 1, nullptr));
    EXPECT_NE(GetLanguageTools(), next);

    // A refusing chooser replaces the first: mode 1 then fails and leaves both the name and the
    // holder unchanged.
    InstallService<ILanguageChooser>(std::make_unique<ScriptedChooser>(false, korean, "Korean", &calls, &requested));
    auto last = GetLanguageTools();
    name = "Korean";
    EXPECT_FALSE(last->EditLanguages(name, 1, nullptr));
    EXPECT_EQ(name, "Korean");
    EXPECT_EQ(GetLanguageTools(), last);
}

TEST_F(LangToolsTest, EditLanguagesAtTheJapaneseLevelAsksTheToolWindowManager) {
    CreateJapaneseLanguageTools();
    std::string name;
    // The Japanese level asks the tool-window manager rather than the chooser, and the plain
    // manager refuses.
    EXPECT_FALSE(GetLanguageTools()->EditLanguages(name, 1, nullptr));  // plain manager: no choice

    auto manager = std::make_shared<RecordingManager>();
    manager->chooseOk = true;
    manager->chosenFont = FontSpec{"MingLiU", 160, 400, false, 136, 64};
    manager->chosenName = "Chinese traditional";
    InstallService<CToolWindowManager>(manager);
    name = "Korean";
    // ChooseFont receives the caller's name; on success the name comes back changed and the chosen
    // font, charset 136, is applied.
    EXPECT_TRUE(GetLanguageTools()->EditLanguages(name, 1, nullptr));
    EXPECT_EQ(manager->calls, std::vector<std::string>{"ChooseFont(Korean)"});
    EXPECT_EQ(name, "Chinese traditional");
    auto tools = GetLanguageTools();
    EXPECT_EQ(tools->GetGeneralFont().charset, 136);
    // The new object is still Japanese level, and charset 136 gives a strategy with a dictionary
    // but no pinyin, as in the charset table further down.
    EXPECT_EQ(tools->GetDefaultFontName(), "MS Gothic");
    auto strategy = tools->GetLanguageStrategy();
    EXPECT_TRUE(strategy->HasDictionary());
    EXPECT_FALSE(strategy->UsesPinyin());
}

TEST_F(LangToolsTest, BaseEditLanguagesAppliesAChangedChoice) {
    int calls = 0;
    std::string requested = "unset";
    FontSpec english{"Arial", 140, 400, false, 0, 64};
    InstallService<ILanguageChooser>(std::make_unique<ScriptedChooser>(true, english, "English", &calls, &requested));
    auto tools = GetLanguageTools();
    std::string name = "Japanese";
    // With mode 0 the base level still applies the chosen font, unlike the Far-East level.
    EXPECT_TRUE(tools->EditLanguages(name, 0, nullptr));
    EXPECT_EQ(requested, "");      // the base level asks for no particular language
    EXPECT_EQ(name, "Japanese");  // and reports no name
    EXPECT_EQ(GetLanguageTools()->GetGeneralFont(), english);
    EXPECT_FALSE(GetLanguageTools()->EditLanguages(name, 1, nullptr));  // already current
}

TEST_F(LangToolsTest, ImportAndExportFilterLists) {
    // Each filter is a label and a pattern, each followed by '|', and a list is the concatenation
    // of its filters.
    const std::string utf8 = "[Unicode UTF8] <TAB> separated|*.*|";
    const std::string sjis = "[Shift-JIS] <TAB> separated|*.*|";
    const std::string ansi = "[Ansi] <TAB> separated|*.*|";
    CJapaneseLanguageTools j;
    // At the Japanese level the second import filter follows the code page: 932 gives the
    // Shift-JIS entry and 1252 the Ansi one. The two EUC entries appear in both cases.
    EXPECT_EQ(j.GetImportFilters(932),
              utf8 + sjis + "[EUC] <TAB> separated|*.*|" + "[EUC] EDICT formatted|*.*|");
    EXPECT_EQ(j.GetImportFilters(1252),
              utf8 + ansi + "[EUC] <TAB> separated|*.*|" + "[EUC] EDICT formatted|*.*|");
    EXPECT_EQ(j.GetImportFilterText(1), ansi);  // kept until the next call
    // For code page 936 the second export entry is GB2312, and the Japanese level adds three EUC
    // export entries.
    EXPECT_EQ(j.GetExportFilters(936), utf8 + "[GB2312] <TAB> separated|*.*|" + "[EUC] <TAB> separated|*.jfc|" +
                                           "[EUC] JFC vocabulary cards|*.jfc|" + "[EUC] EDICT formatted text|*.*|");
    EXPECT_EQ(j.GetExportFilterText(1), "[GB2312] <TAB> separated|*.*|");

    CFarEastLanguageTools fe;
    // The Far-East level lists only UTF-8 and one entry for the code page: Korean for 949, Big5
    // for 950 and Ansi for 0.
    EXPECT_EQ(fe.GetImportFilters(949), utf8 + "[Korean] <TAB> separated|*.*|");
    EXPECT_EQ(fe.GetExportFilters(950), utf8 + "[Big5] <TAB> separated|*.*|");
    EXPECT_EQ(fe.GetExportFilters(0), utf8 + ansi);

    CLanguageTools base;
    EXPECT_EQ(base.GetImportFilters(932), "<TAB> delimited|*.*|");
    EXPECT_EQ(base.GetExportFilters(932), "<TAB> delimited|*.*|");
}

TEST_F(LangToolsTest, FilterIndexToFormatNumber) {
    CLanguageTools base;
    CFarEastLanguageTools fe;
    CJapaneseLanguageTools j;
    // Each row gives, for one filter index, the import and export format numbers at the base,
    // Far-East and Japanese levels; an index without a format of its own gives 1.
    struct Case { int index, baseImport, baseExport, feImport, feExport, jImport, jExport; } cases[] = {
        {0, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 4, 5, 4, 5}, {2, 1, 1, 1, 1, 1, 1},
        {3, 1, 1, 1, 1, 2, 3}, {4, 1, 1, 1, 1, 3, 2}, {5, 1, 1, 1, 1, 1, 4}, {6, 1, 1, 1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(base.FilterIndexToImportFormat(c.index), c.baseImport);
        EXPECT_EQ(base.FilterIndexToExportFormat(c.index), c.baseExport);
        EXPECT_EQ(fe.FilterIndexToImportFormat(c.index), c.feImport);
        EXPECT_EQ(fe.FilterIndexToExportFormat(c.index), c.feExport);
        // Index 1 gives 4 on import and 5 on export at both upper levels. The Japanese import
        // indices 3 and 4 give formats 2 and 3, the ones ConvertImportedText turns from EUC into
        // Shift-JIS.
        EXPECT_EQ(j.FilterIndexToImportFormat(c.index), c.jImport);
        EXPECT_EQ(j.FilterIndexToExportFormat(c.index), c.jExport);
    }
}

TEST_F(LangToolsTest, TextInputPainterAndRendererByCodePage) {
    CFarEastLanguageTools fe;
    CJapaneseLanguageTools j;
    auto font = [](int charset) { return FontSpec{"F", 140, 400, false, charset, 0}; };
    FontSpec f128 = font(128), f134 = font(134), f136 = font(136), f129 = font(129), f0 = font(0);

    using K = TextInputKind;
    // With the first argument true, the font's charset decides: 128 gives Japanese input on 932,
    // 134 pinyin on 936, 136 and 129 the Far-East kind on 950 and 949, and charset 0 or no font
    // gives none.
    EXPECT_EQ(j.ChooseTextInput(true, &f128, 0), (TextInputChoice{K::Japanese, 932}));
    EXPECT_EQ(j.ChooseTextInput(true, &f134, 0), (TextInputChoice{K::Pinyin, 936}));
    EXPECT_EQ(j.ChooseTextInput(true, &f136, 0), (TextInputChoice{K::FarEast, 950}));
    EXPECT_EQ(j.ChooseTextInput(true, &f129, 0), (TextInputChoice{K::FarEast, 949}));
    EXPECT_EQ(j.ChooseTextInput(true, &f0, 0), (TextInputChoice{K::None, 0}));
    EXPECT_EQ(j.ChooseTextInput(true, nullptr, 0), (TextInputChoice{K::None, 0}));
    // With it false, the font is ignored and the last argument decides: 0 gives none and 1 gives
    // Japanese input on code page 932.
    EXPECT_EQ(j.ChooseTextInput(false, &f128, 0), (TextInputChoice{K::None, 0}));
    EXPECT_EQ(j.ChooseTextInput(false, nullptr, 1), (TextInputChoice{K::Japanese, 932}));
    // The Far-East level uses the Far-East kind where the Japanese level picks pinyin or Japanese,
    // and it does not act on the last argument alone.
    EXPECT_EQ(fe.ChooseTextInput(true, &f134, 0), (TextInputChoice{K::FarEast, 936}));
    EXPECT_EQ(fe.ChooseTextInput(true, &f128, 1), (TextInputChoice{K::FarEast, 932}));
    EXPECT_EQ(fe.ChooseTextInput(false, &f128, 1), (TextInputChoice{K::None, 0}));
    CLanguageTools base;
    EXPECT_EQ(base.ChooseTextInput(true, &f128, 1), (TextInputChoice{K::None, 0}));

    using P = StaticPainterKind;
    // Without a font of its own the painter uses the general font, which defaults to charset 128
    // at this level and so gives code page 932.
    EXPECT_EQ(j.ChooseStaticPainter(false, nullptr, 0), (StaticPainterChoice{P::FarEast, 932}));  // general font
    // With true and no font there is no painter; with charset 0 and a last argument of 1, the
    // Japanese level still paints on 932 and the Far-East level does not.
    EXPECT_EQ(j.ChooseStaticPainter(true, nullptr, 0), (StaticPainterChoice{P::None, 0}));
    EXPECT_EQ(j.ChooseStaticPainter(true, &f136, 0), (StaticPainterChoice{P::FarEast, 950}));
    EXPECT_EQ(j.ChooseStaticPainter(true, &f0, 1), (StaticPainterChoice{P::FarEast, 932}));
    EXPECT_EQ(fe.ChooseStaticPainter(true, &f0, 1), (StaticPainterChoice{P::None, 0}));

    using R = TextRendererKind;
    // A null font renders plain at either level; GetTextRenderer takes the general font's charset,
    // here 128 and so code page 932.
    EXPECT_EQ(j.ChooseTextRenderer(nullptr, 0), (TextRendererChoice{R::Plain, 0}));
    EXPECT_EQ(fe.ChooseTextRenderer(nullptr, 0), (TextRendererChoice{R::Plain, 0}));
    EXPECT_EQ(j.ChooseTextRenderer(&f134, 0), (TextRendererChoice{R::FarEast, 936}));
    EXPECT_EQ(j.ChooseTextRenderer(&f0, 1), (TextRendererChoice{R::FarEast, 932}));
    EXPECT_EQ(base.ChooseTextRenderer(&f128, 1), (TextRendererChoice{R::Plain, 0}));
    EXPECT_EQ(j.GetTextRenderer(), (TextRendererChoice{R::FarEast, 932}));
}

TEST_F(LangToolsTest, StrategyChosenByTheGeneralCharacterSet) {
    // Each row gives a charset and whether the Japanese-level strategy is Japanese, has a
    // dictionary and uses pinyin; the Far-East level has no dictionary for any of them.
    struct Case { int charset; bool japanese, dictionary, pinyin; } cases[] = {
        {128, true, true, false}, {134, false, true, true}, {136, false, true, false},
        {129, false, false, false}, {0, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.charset);
        profile->WriteInt("Fonts", "GeneralFontCharSet", c.charset);
        CJapaneseLanguageTools j;
        auto s = j.GetLanguageStrategy();
        EXPECT_EQ(s->IsJapanese(), c.japanese);
        EXPECT_EQ(s->HasDictionary(), c.dictionary);
        EXPECT_EQ(s->UsesPinyin(), c.pinyin);
        EXPECT_EQ(j.GetLanguageStrategy(), s);  // held while the character set stays

        CFarEastLanguageTools fe;
        EXPECT_FALSE(fe.GetLanguageStrategy()->HasDictionary());
    }
    profile->WriteInt("Fonts", "GeneralFontCharSet", 128);
    CJapaneseLanguageTools j;
    auto held = j.GetLanguageStrategy();
    // Writing a new charset makes the next GetLanguageStrategy build a new strategy for it.
    j.WriteGeneralFontCharset(134);
    auto remade = j.GetLanguageStrategy();
    EXPECT_NE(remade, held);
    EXPECT_TRUE(remade->UsesPinyin());
    EXPECT_TRUE(held->IsJapanese());  // a caller's reference outlives the replacement
}

TEST_F(LangToolsTest, ClipboardTextGoesThroughTheFontsCodePage) {
    CJapaneseLanguageTools tools;
    FontSpec japanese{"MS Gothic", 140, 400, false, 128, 0};
    const std::string nihongo = "\x93\xfa\x96\x7b\x8c\xea";
    EXPECT_FALSE(tools.IsClipboardTextAvailable());

    // Each paste hands its text over once (at once: a clipboard in memory).
    ClipboardReader reader;
    // Each paste must call back exactly once; when there is no call it returns "none", so the
    // failed expectation is not followed by a read past an empty vector.
    auto paste = [&](const FontSpec* font) {
        std::vector<std::string> got;
        tools.PasteFromClipboard(reader, font, [&](const std::string& text) { got.push_back(text); });
        EXPECT_EQ(got.size(), 1u);
        return got.empty() ? std::string("none") : got[0];
    };
    EXPECT_EQ(paste(&japanese), "");  // nothing on the clipboard

    // Copying converts the bytes from the font's code page to UTF-16, which is what the clipboard
    // holds.
    EXPECT_TRUE(tools.CopyToClipboard(nihongo, &japanese));
    EXPECT_TRUE(tools.IsClipboardTextAvailable());
    EXPECT_EQ(*clipboard->data.text, u"\u65E5\u672C\u8A9E");
    EXPECT_EQ(paste(&japanese), nihongo);
    EXPECT_EQ(paste(nullptr), "???");  // code page 0: Windows-1252

    EXPECT_TRUE(tools.CopyToClipboard("", nullptr));
    EXPECT_EQ(*clipboard->data.text, u"");

    clipboard->failSet = true;
    EXPECT_FALSE(tools.CopyToClipboard("x", nullptr));
    clipboard->failSet = false;
    profile->WriteInt("Codepages", "128", 424242);  // a code page that cannot be opened
    // The code page for charset 128 comes from this setting, so the copy fails and the clipboard
    // keeps its empty text.
    EXPECT_FALSE(tools.CopyToClipboard(nihongo, &japanese));
    EXPECT_EQ(*clipboard->data.text, u"");
}

// A read whose owner answers nothing in time hands nothing over (what is
// there is not known); an owner that answers without text hands over "".
TEST_F(LangToolsTest, ClipboardTextOfAnOwnerThatDoesNotAnswerInTimeIsNotHandedOver) {
    // Answers every read at once, copying the unanswered flag into the data it hands back.
    struct Unanswering : MemoryClipboard {
        bool unanswered = true;
        void Read(const ClipboardFormats&, std::function<void(const ClipboardData&)> done) override {
            ClipboardData got;
            got.unanswered = unanswered;
            done(got);
        }
    };
    ScopedClipboard<Unanswering> silent;
    silent->data.text = u"known";  // its text is listed
    CJapaneseLanguageTools tools;
    ClipboardReader reader;
    // Alternating silent and answered reads shows that an unanswered read leaves the reader not
    // waiting and does not stop the next read from delivering.
    for (bool unanswered : {true, false, true}) {
        silent->unanswered = unanswered;
        std::vector<std::string> got;
        tools.PasteFromClipboard(reader, nullptr, [&](const std::string& text) { got.push_back(text); });
        EXPECT_EQ(got, unanswered ? std::vector<std::string>{} : std::vector<std::string>{""}) << unanswered;
        EXPECT_FALSE(reader.Waiting());
    }
}

TEST_F(LangToolsTest, JapaneseFileFormatsConvertBetweenEucAndShiftJis) {
    CJapaneseLanguageTools j;
    CFarEastLanguageTools fe;
    const std::string sjis = "\x82\xa0\x8a\xbf";
    const std::string euc = "\xa4\xa2\xb4\xc1";
    // At the Japanese level only import formats 2 and 3 turn the EUC sample into the Shift-JIS
    // one; the Far-East level converts for none of them.
    struct Case { int format; bool converts; } imports[] = {{1, false}, {2, true}, {3, true}, {4, false}, {5, false}};
    for (const Case& c : imports) {
        std::string text = euc;
        j.ConvertImportedText(text, c.format);
        EXPECT_EQ(text, c.converts ? sjis : euc) << c.format;
        text = euc;
        fe.ConvertImportedText(text, c.format);
        EXPECT_EQ(text, euc);
    }
    // On export, formats 2, 3 and 4 convert Shift-JIS into EUC.
    Case exports[] = {{1, false}, {2, true}, {3, true}, {4, true}, {5, false}, {6, false}};
    for (const Case& c : exports) {
        std::string text = sjis;
        j.ConvertExportedText(text, c.format);
        EXPECT_EQ(text, c.converts ? euc : sjis) << c.format;
    }
}

// In the EUC-JP files a half-width katakana is 0x8E and its byte; the
// converted text of the Japanese string class keeps every position of its
// source and leaves the byte alone.
TEST_F(LangToolsTest, HalfWidthKatakanaAreTwoBytesInTheEucFiles) {
    CJapaneseLanguageTools j;
    struct Case { std::string sjis, euc; } cases[] = {
        {"\xB6\xC0\xB6\xC5", "\x8E\xB6\x8E\xC0\x8E\xB6\x8E\xC5"},                     // ｶﾀｶﾅ
        {"\xB1\xB2 \x81\x60\x81\x5B", "\x8E\xB1\x8E\xB2 \xA1\xC1\xA1\xBC"},         // ｱｲ ～ー
        {"\x8A\xBF\xB6\x8E\x9A\tx\r\n", "\xB4\xC1\x8E\xB6\xBB\xFA\tx\r\n"},         // 漢ｶ字
        {"\xDF\xA1", "\x8E\xDF\x8E\xA1"},                                               // the first and last
    };
    for (const Case& c : cases) {
        std::string text = c.sjis;
        // Export format 3 and import format 2 undo each other here, so each case checks the round
        // trip back to the source bytes.
        j.ConvertExportedText(text, 3);
        EXPECT_EQ(text, c.euc);
        j.ConvertImportedText(text, 2);
        EXPECT_EQ(text, c.sjis);
    }
    EXPECT_EQ(std::string(CJString("\xB6\xC0", CJString::kSjis).ToEUC()), "\xB6\xC0");
    // A lone 0x8E, or one before a byte that is no half-width katakana, stays.
    std::string odd = "a\x8E" "b\x8E";
    j.ConvertImportedText(odd, 2);
    EXPECT_EQ(odd, "a\x8E" "b\x8E");
}

TEST_F(LangToolsTest, KanaEntryIsOffOnAJapaneseSystem) {
    CJapaneseLanguageTools english;
    // The fixture sets MEMORA_LANGID to 1033, and under that value a Japanese-level object leaves
    // kana entry on.
    EXPECT_EQ(GetKanaConverter()->IsKanaEntryEnabled(), 1);
    setenv("MEMORA_LANGID", "1041", 1);
    // The object made before the change answers true, so the check reads the variable when called,
    // not at construction.
    EXPECT_TRUE(english.IsSystemLanguageJapanese());
    CJapaneseLanguageTools japanese;
    // Constructing a new object under the changed variable turns off entry on the shared kana
    // converter.
    EXPECT_EQ(GetKanaConverter()->IsKanaEntryEnabled(), 0);
}

TEST_F(LangToolsTest, DictionaryEntryPointsGoToTheToolWindowManager) {
    auto manager = std::make_shared<RecordingManager>();
    InstallService<CToolWindowManager>(manager);
    CJapaneseLanguageTools j;
    j.ShowDictionary("a");
    j.ShowKanjiInfo("b", -1);
    j.ShowKanjiSelection("");
    j.ShowTextpad();
    j.AddToTextpad("line", true);
    j.AddToTextpad("sel", false);
    j.UpdateToolWindows();
    j.PasteToDictionary();
    j.PasteToKanjiInfo();
    j.PasteToKanjiSelection();
    j.RunDictionarySetup(nullptr, "edict");
    // ShowDictionary opens the list creator without analysis. ShowTextpad and each AddToTextpad
    // show the pad first, and AddToTextpad appends a line when its flag is true and replaces the
    // selection when it is false.
    EXPECT_EQ(manager->calls,
              (std::vector<std::string>{"ShowListCreator(a,0)", "ShowKanjiInfo(b,-1)", "ShowKanjiSelection()",
                                        "Textpad.Show", "Textpad.Show", "Textpad.Append(line)", "Textpad.Show",
                                        "Textpad.Replace(sel)", "UpdateToolControls", "PasteToListCreator",
                                        "PasteToKanjiInfo", "PasteToKanjiSelection", "Setup(edict)"}));

    manager->calls.clear();
    CFarEastLanguageTools fe;
    fe.ShowDictionary("a");
    fe.AddToTextpad("x", true);
    EXPECT_TRUE(manager->calls.empty());
}

TEST_F(LangToolsTest, PlainToolWindowManagerAnswersWithoutWindows) {
    auto manager = GetToolWindowManager();
    // Without an installed manager the holder makes a plain one and keeps returning it.
    EXPECT_EQ(GetToolWindowManager(), manager);
    FontSpec font{"Keep", 1, 2, false, 3, 4};
    std::string name = "Keep";
    EXPECT_FALSE(manager->ChooseFont(font, name, nullptr));
    EXPECT_EQ(font.face, "Keep");
    EXPECT_EQ(name, "Keep");
    EXPECT_FALSE(manager->AddToSelectedStack());
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->boxes[0].text, "This feature is not supported here.");
    EXPECT_EQ(ui->boxes[0].caption, "Not available");
    EXPECT_EQ(manager->GetTextpad(), nullptr);
    EXPECT_FALSE(manager->IsToolVisible(0));
    EXPECT_FALSE(manager->HasTool(3));
    CJapaneseLanguageTools j;
    j.AddToTextpad("x", true);  // no text pad: nothing happens
}

TEST_F(LangToolsTest, FontHelpersAndNamedFonts) {
    CJapaneseLanguageTools j;
    FontSpec f0{"A", 140, 400, false, 0, 0}, f128{"A", 140, 400, false, 128, 0}, f134{"A", 140, 400, false, 134, 0};
    // With false, charset 0 matches and 134 does not; with true, 128 matches and 0 does not; no
    // font matches with a null pointer.
    EXPECT_TRUE(j.FontMatchesCharset(&f0, false));
    EXPECT_FALSE(j.FontMatchesCharset(&f0, true));
    EXPECT_TRUE(j.FontMatchesCharset(&f128, true));
    EXPECT_FALSE(j.FontMatchesCharset(&f134, false));
    EXPECT_FALSE(j.FontMatchesCharset(nullptr, false));
    EXPECT_TRUE(j.FontHasCharset(134, &f134));
    EXPECT_FALSE(j.FontHasCharset(0, nullptr));

    uint32_t flags = 0x101;
    EXPECT_EQ(j.AdjustFontDialogFlags(flags), 0x2041u);
    EXPECT_EQ(flags, 0x2041u);

    auto first = j.NewNamedFont("HoverTip");
    first->face = "X";
    auto second = j.NewNamedFont("HoverTip");
    EXPECT_NE(first, second);
    // Each call makes a new font and the tools keep only the latest one per name, so the first is
    // held by the test alone and the second by the test and the tools.
    EXPECT_EQ(first.use_count(), 1);  // the tools released the first one
    EXPECT_EQ(second.use_count(), 2);
}

}  // namespace
