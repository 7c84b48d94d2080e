#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "dict/EdictDictionary.h"
#include "lang/JString.h"
#include "lang/ToolWindowManager.h"
#include "platform/Clipboard.h"

class CEntry;
class CKanjidicDictionary;

// The settings of the dictionary window's filter panel.
struct DictionaryFilters {
    int panelShown = 0;
    int matchMode = 0;       // 0 none, 1 exact, 2 head, 3 tail, 4 at a position
    int matchPosition = 1;   // 1..40
    int restriction = 0;     // 0 all kanji, 1 Jouyou grade, 2 Kanji & Kana, 3 New Nelson,
                             // 4 Halpern, 5 Haig, 6 De Roo
    std::string rangeFrom, rangeTo;
    // The bounds parsed from the range texts; a text that is no number bounds nothing.
    int lower = INT32_MIN, upper = INT32_MAX;
    int adjectives = 1, compounds = 1, verbs = 1, others = 1;
    int noKatakana = 0, onlyKanjiHiragana = 0;
    int showCommon = 1, showUncommon = 1;

    // Back to the start values, except the position, the range texts and
    // bounds and the two common toggles.
    void Reset();
    // Parses a bound from its text ("%d"); a text that does not begin with a
    // number leaves the bound unchanged.
    static void ParseBound(const std::string& text, int& bound);
};

// Texts of the two lists of the panel.
extern const char* const kMatchModeItems[5];
extern const char* const kRestrictionItems[7];

// One row of the list of dictionaries: a title and whether it is selected
// (an active dictionary).
struct DictListRow {
    std::string title;
    bool selected = false;
    bool operator==(const DictListRow&) const = default;
};

// What the dictionary window does for its model.
class IListCreatorView {
public:
    virtual ~IListCreatorView() = default;
    // Rows or the caption's counts changed. force: show them now; otherwise
    // the window may wait a moment (a search adds rows one by one).
    virtual void RowsChanged(bool force) = 0;
    virtual void SetControlsEnabled(bool on) = 0;
    // Paints the rows found so far at once: between the dictionaries of one
    // search, which holds the event loop until its last dictionary.
    virtual void ShowRowsNow() {}
    // The query text, the Analyze box or a filter setting changed.
    virtual void SettingsChanged() = 0;
    // A search ended: the first row becomes the current one.
    virtual void SearchFinished() {}
    // A query put its text into the query field (the only writer of the
    // field besides the user).
    virtual void ShowQueryText(const std::string& text) { (void)text; }
    // The focused cell moved to another column.
    virtual void FocusColumnChanged() {}
    // The rows of the dictionary list were read again (after a setup).
    virtual void DictionaryRowsChanged() {}
    // What the query field holds now (typed or not yet searched).
    virtual std::string QueryFieldText() const { return std::string(); }
};


// The keys held down, as a window sees their key-downs and key-ups: a key
// counts once between its key-down and its key-up, however often the
// keyboard repeats it meanwhile (the toolkit's own repeat flag is not to be
// trusted).
class CHeldKeys {
public:
    // A key-down: true when it is the key's first since its key-up.
    bool Press(int key);
    void Release(int key);
    bool IsHeld(int key) const;
    // The keys held now, in the order pressed.
    const std::vector<int>& Held() const { return held_; }

private:
    std::vector<int> held_;
};

// The dictionary window without its window: the query of every active EDICT
// dictionary of the current language, the hits of the last query (each
// distinct hit once, in the order read), the rows that pass the filters, the
// caption, the list of dictionaries, and the texts and entries the result
// commands hand on. Texts in and out are 8-bit in the window's code page
// (Shift-JIS for Japanese); the stored hits stay EUC-JP as read.
class CListCreatorModel {
public:
    explicit CListCreatorModel(IListCreatorView* view = nullptr);
    ~CListCreatorModel();
    CListCreatorModel(const CListCreatorModel&) = delete;
    CListCreatorModel& operator=(const CListCreatorModel&) = delete;

    void SetView(IListCreatorView* view) { view_ = view ? view : &nullView_; }
    // The code page of the general font (932, 936, 950 or another), read at
    // the window's start.
    void SetCodePage(int codePage) { codePage_ = codePage; }
    int GetCodePage() const { return codePage_; }
    bool IsJapanese() const { return codePage_ == 932; }

    // ---- queries
    // The plain query: unchecks Analyze; an empty text answers 0 and changes
    // nothing else. Answers the number of hits read (duplicates included).
    int QueryText(const std::string& text);
    // The Analyze query: every word the language strategy extracts is a term
    // that must fill a whole field; a text without words is a plain query.
    int QueryAnalyzed(const std::string& text);
    // Searches every dictionary with the query (Shift-JIS or, for other code
    // pages, the text as it is). 0 while a search or re-filtering runs.
    int RunQuery(const CJString& query);
    bool IsBusy() const { return busy_ || filtering_; }
    // The last search could not read one of the dictionaries (its file gone
    // or unreadable: the user was told).
    bool LastSearchMissedADictionary() const { return missedDictionary_; }
    bool IsFiltering() const { return filtering_; }
    // Ends the running search of the current dictionary (Escape).
    void StopSearch();
    // Reads ahead what the first search of each dictionary reads once per
    // process (the window does it when it first goes idle).
    void PrepareDictionaries();
    bool IsSearchRunning() const { return reader_.IsSearchRunning(); }
    // While a search or a re-filtering runs a new query is refused and
    // changes nothing (query field, Analyze box, hits and rows).
    bool RefusesRequests() const { return busy_ || filtering_ || reader_.IsSearchRunning(); }

    // The text of the last query (what the query field showed when it ran).
    const std::string& GetQueryText() const { return queryText_; }
    void SetQueryText(const std::string& text) { queryText_ = text; }
    bool IsAnalyzeChecked() const { return analyze_; }
    void SetAnalyzeChecked(bool on) { analyze_ = on; }

    // ---- hits and rows
    size_t GetStoredCount() const { return hits_.size(); }
    size_t GetRowCount() const { return rows_.size(); }
    const CEntry& GetRowHit(size_t row) const { return *hits_[rows_[row]]; }
    const CEntry& GetStoredHit(size_t i) const { return *hits_[i]; }
    // Takes the hit; a hit with the texts of a stored one is dropped.
    void AddResult(std::unique_ptr<CEntry> hit);
    // The cell as the list shows it (column 0 headword, 1 reading, 2
    // meanings, 3 type), in the window's code page.
    std::string GetCell(size_t row, int column) const;
    // "Dictionary (<rows> of <stored hits>)".
    std::string GetTitle() const;
    // Deletes every stored hit and row; nothing while a re-filtering runs.
    void ClearResults();
    // Orders the rows by the cell texts of a column (bytes), keeping the
    // order of equal cells.
    void SortRows(int column, bool ascending);
    // A click on a column header: the same column again raises the sort
    // state, another one starts at 0 (bit 0 descending, bit 1 by length:
    // text ascending, descending, length ascending, length descending).
    void OnColumnClick(int column);
    int GetSortColumn() const { return sortColumn_; }
    int GetSortState() const { return sortState_; }

    // ---- the focused cell
    // The columns shown: 4, or 3 once the "Type" column is gone.
    void SetColumnCount(int columns);
    int GetColumnCount() const { return columns_; }
    // Report view (all columns) or list view (headwords only: the focus
    // stays in column 0).
    void SetReportView(bool report);
    bool IsReportView() const { return reportView_; }
    int GetFocusColumn() const { return focusColumn_; }
    // A click on a cell: its column becomes the focus column (a column
    // outside those shown leaves it).
    void SetFocusColumn(int column);
    // 0: one column left (not below 0); 1: one right (not past the last
    // shown); anything else: column 0.
    void MoveFocusColumn(int direction);
    // The text of a row's cell in the focus column.
    std::string GetFocusedCell(size_t row) const;
    // Whether a row's headword holds a kanji (cached per hit).
    bool RowHasKanji(size_t row) const;

    // ---- filters
    DictionaryFilters& Filters() { return filters_; }
    const DictionaryFilters& Filters() const { return filters_; }
    bool PassesFilters(const CEntry& hit);
    bool MatchesQuery(const CEntry& hit) const;
    bool MatchText(const CJString& text, int byteOffset) const;
    bool PassesKanjiRestriction(const CJString& headword);
    // Re-filters the stored hits into the rows, with the progress window
    // and its Stop (the rows shown so far stay).
    void ApplyFilters();
    // A choice in the kanji-restriction list: its preset range; true when the
    // rows are to be filtered again.
    bool SelectRestriction(int index);
    // Clamps a typed match position to 1..40.
    static int ClampMatchPosition(int position);
    // Reads a position text as the window does when it reads its controls:
    // false for a text that is no integer (the window then asks for one and
    // keeps the position).
    static bool ReadMatchPosition(const std::string& text, int& position);
    // The window's keys: Ctrl with a shortcut key, not repeated, without Alt
    // (Shift does not matter), sent to one of the window's controls.
    static bool AcceptsShortcut(bool ctrl, bool alt, bool repeat, bool toControl);
    // The window's keys held down (a repeated key-down is no new press).
    CHeldKeys& HeldKeys() { return heldKeys_; }
    // The prompt for a position that is no integer.
    static constexpr const char* kIntegerPrompt = "Please enter an integer.";
    // Ctrl + key (a digit 1..6 or one of N E H T): shows the panel, sets the
    // match mode (and position) and filters again. False for other keys.
    bool HandleShortcut(int key);
    // Hiding the panel resets the filters and filters again.
    void ShowFilterPanel(bool shown);
    void ToggleCommon();
    void ToggleUncommon();

    // ---- dictionaries of the current language
    const std::vector<DictListRow>& GetDictionaryRows() const { return dictRows_; }
    // Rebuilds the rows from the settings unless they are current; when no
    // dictionary of the language is active, every one is made active in the
    // settings (their rows get selected at the next fill). True when rebuilt.
    bool FillDictionaryList();
    bool IsDictionaryListCurrent() const;
    // The user changed the selection: the active flags follow at once.
    void SetDictionarySelection(const std::vector<bool>& selected);
    // No row selected: offers the dictionary setup.
    void CheckDictionaries();
    bool HasSelectedDictionary() const;
    // "No dictionary is defined for the current language. ..." and, on Yes,
    // the dictionary files setup; the rows are read again after it. Nothing
    // while that question is open already.
    void OfferDictionarySetup();
    bool IsAskingSetup() const { return askingSetup_; }
    // How many setup questions this window has asked.
    int GetSetupQuestionCount() const { return setupQuestions_; }
    // Reads the rows again when the settings changed; the view is told.
    void RefreshDictionaryRows();
    // The title of the first selected row, empty when none.
    std::string GetFirstSelectedDictionary() const;

    // ---- result commands (rows: indexes of selected rows, in row order)
    std::string GetHeadwords(const std::vector<size_t>& rows) const;
    // Per row: cell 0 " [" cell 1 "] " cell 2; lines joined by CR LF.
    std::string GetTextpadText(const std::vector<size_t>& rows) const;
    // New entries made of the rows' cells 0..2 (and 3 when withType).
    std::vector<std::unique_ptr<CEntry>> MakeRowEntries(const std::vector<size_t>& rows,
                                                        bool withType) const;
    // Puts the rows on the clipboard as entry records; false when the
    // clipboard takes nothing.
    bool CopySelectionAsEntries(const std::vector<size_t>& rows) const;
    // Copies the rows and asks the tool-window manager to add them to the
    // selected stack; a failed copy says "Copy failed" and adds nothing.
    bool AddToSelectedStack(const std::vector<size_t>& rows, const ScreenRect& source) const;
    bool CanShowKanjiInfo(const std::vector<size_t>& rows) const;
    // Prints the rows (all rows when all) as a list (mode 1, titled, with the
    // query field's text as subtitle) or as flashcards (mode 0) through the
    // printing host.
    int PrintRows(const std::vector<size_t>& rows, bool all, int mode) const;
    // Every row, in order.
    std::vector<size_t> AllRows() const;
    // The clipboard text into the query field and an Analyze query of it,
    // once the text arrived (at once from a clipboard in memory: the rows
    // found are returned then, else 0). A paste pressed while one waits for
    // the clipboard's owner adds nothing.
    // wanted (none: always) tells whether the text is still wanted when it
    // arrives.
    int PasteClipboard(std::function<bool()> wanted = {});
    // The text into the query field and an Analyze query of it.
    int PasteText(const std::string& text);
    // Auto paste: reads the clipboard's text, unless the last poll's read
    // still waits (this poll is then skipped). A text other than the last
    // one is offered to take (none: taken); when it takes it, it is
    // remembered. A clipboard without text is no new text. True when new
    // text was taken at once (a clipboard in memory).
    bool AutoPasteTick(std::function<bool(const std::string&)> take = {});
    bool IsAutoPaste() const { return autoPaste_; }
    void SetAutoPaste(bool on) { autoPaste_ = on; }

private:
    struct HitHash {
        const CListCreatorModel* m;
        size_t operator()(uint32_t i) const;
    };
    struct HitEqual {
        const CListCreatorModel* m;
        bool operator()(uint32_t a, uint32_t b) const;
    };
    void AddResultRow(uint32_t index);
    void UpdateTitle() { view_->RowsChanged(true); }
    class NullView : public IListCreatorView {
    public:
        void RowsChanged(bool) override {}
        void SetControlsEnabled(bool) override {}
        void SettingsChanged() override {}
    };

    NullView nullView_;
    IListCreatorView* view_;
    int codePage_ = 932;
    std::string queryText_;
    bool analyze_ = false;
    bool busy_ = false;       // a search runs
    bool missedDictionary_ = false;
    bool filtering_ = false;  // a re-filtering runs
    int sortColumn_ = -1;
    int sortState_ = 0;
    int columns_ = 4;
    bool reportView_ = true;
    int focusColumn_ = 0;
    mutable std::vector<signed char> hitKanji_;  // per stored hit: -1 not known yet
    bool autoPaste_ = false;
    std::string lastAutoPasted_;
    ClipboardReader pasteRead_, autoPasteRead_;
    CEdictDictionary reader_;
    std::unique_ptr<CKanjidicDictionary> kanjidic_;
    std::vector<std::unique_ptr<CEntry>> hits_;
    std::unordered_set<uint32_t, HitHash, HitEqual> distinct_;
    std::vector<uint32_t> rows_;
    DictionaryFilters filters_;
    std::vector<DictListRow> dictRows_;
    bool askingSetup_ = false;
    int setupQuestions_ = 0;
    CHeldKeys heldKeys_;
};
