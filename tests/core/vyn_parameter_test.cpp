/*
 * Checks the id and name tables of the color modes and repeat-advisor groups and presets, the
 * parameters that hold a value or an item id, the quoted-text reader and writer, and the glue
 * between item parameters and a combo box. Bad lookups raise std::logic_error, and ErrorOf turns
 * such an error into its text so each test compares exact messages. An item parameter accepts only
 * ids registered with it, and only while it is enabled. FakeCombo implements the combo-box
 * interface over a vector, so FillComboWithItems and SelectItemFromCombo can be checked without a
 * window.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

#include "colormodes/ColorModeNames.h"
#include "lang/VynCombo.h"
#include "lang/VynParameter.h"

namespace {

// The text of the logic error that f raises ("" when it raises none).
template <class F>
std::string ErrorOf(F&& f) {
    // Only std::logic_error and types derived from it are caught here; any other exception leaves
    // the lambda and fails the test.
    try {
        f();
    } catch (const std::logic_error& e) {
        return e.what();
    }
    return "";
}

// The tail of every unknown-id message of the color-mode table: each name on its own line, in
// table order, which puts RepeatAdvisor (104) first.
const char* const kModeList = "Registered items are:\nRepeatAdvisor\nRefreshDate\nSuccessRatio\nFailureCount\n"
                              "SuccessCount\nDefinedOrder\n";

}  // namespace

TEST(VynItemTable, LookupsAndTheirErrors) {
    EXPECT_EQ(GetColorModeName(104), "RepeatAdvisor");
    EXPECT_EQ(GetColorModeIdByName("DefinedOrder"), 106);
    // An unknown id raises with the id and the whole name list. An unknown name raises a one-line
    // message, and the match is case-sensitive: "refreshdate" fails although RefreshDate exists.
    EXPECT_EQ(ErrorOf([] { GetColorModeName(5); }), std::string("No item with this id: 5\n") + kModeList);
    EXPECT_EQ(ErrorOf([] { GetColorModeIdByName("refreshdate"); }), "no item with this name: refreshdate");
    // The repeat-advisor group table has its own list, so 103, a valid color mode, is unknown
    // here.
    EXPECT_EQ(ErrorOf([] { GetRepeatAdvisorGroupName(103); }),
              "No item with this id: 103\nRegistered items are:\nPromotion Level\nSuccessRatio\n");
    EXPECT_EQ(GetRepeatAdvisorGroupIdByName("SuccessRatio"), 102);
    EXPECT_EQ(GetRepeatAdvisorPresetIdByName("Slow"), 103);
    EXPECT_EQ(GetRepeatAdvisorPresetName(104), "Custom");

    // The Get…Ids functions replace the vector's content instead of appending to it, so the 1 and
    // 2 put in first are gone. The order is table order, not id order.
    std::vector<int> ids = {1, 2};
    GetAllColorModeIds(ids);
    EXPECT_EQ(ids, (std::vector<int>{104, 101, 102, 103, 105, 106}));
    GetAllRepeatAdvisorGroupIds(ids);
    EXPECT_EQ(ids, (std::vector<int>{101, 102}));
    GetAllRepeatAdvisorPresetIds(ids);
    EXPECT_EQ(ids, (std::vector<int>{101, 102, 103, 104}));

    // Entries are reached by zero-based position; 4 and -1 both lie outside the four presets.
    EXPECT_EQ(GetRepeatAdvisorPresetEntry(0).name, "Fast");
    EXPECT_EQ(GetRepeatAdvisorPresetEntry(3).id, 104);
    EXPECT_EQ(ErrorOf([] { GetRepeatAdvisorPresetEntry(4); }), "index out of range");
    EXPECT_EQ(ErrorOf([] { GetRepeatAdvisorPresetEntry(-1); }), "index out of range");

    // The position is the index in table order: 104 is first at 0 and 106 last at 5. An id outside
    // the table gives -1 instead of raising, while GetColorModeIdAt raises for a position past the
    // end.
    EXPECT_EQ(GetColorModePosition(104), 0);
    EXPECT_EQ(GetColorModePosition(106), 5);
    EXPECT_EQ(GetColorModePosition(107), -1);
    EXPECT_EQ(GetColorModeIdAt(1), 101);
    EXPECT_EQ(ErrorOf([] { GetColorModeIdAt(6); }), "index out of range");
}

TEST(VynParameter, ChangesOnlyWhileEnabledAndThroughTheFilter) {
    // The first constructor argument is the enabled state. Built disabled, the parameter starts at
    // 0 and ignores SetValue until SetEnabled(true).
    VynParameter p(false, true);
    EXPECT_EQ(p.GetValue(), 0);
    p.SetValue(5);
    EXPECT_EQ(p.GetValue(), 0);
    p.SetEnabled(true);
    // Once enabled, Assign stores the value, and a negative value passes the default filter
    // unchanged.
    p.Assign(-3);
    EXPECT_EQ(p.GetValue(), -3);
    EXPECT_TRUE(p.GetSecondFlag());
    p.SetSecondFlag(false);
    EXPECT_FALSE(p.GetSecondFlag());

    // A filter of its own decides what is stored.
    struct Clamped : VynParameter {
        Clamped() : VynParameter(true, false) {}
        // SetValue passes the incoming value through Filter and stores the result, so 42 becomes
        // 10.
        int Filter(int v) override { return v > 10 ? 10 : v; }
    } c;
    c.SetValue(42);
    EXPECT_EQ(c.GetValue(), 10);
}

TEST(VynItemParameter, AcceptsOnlyRegisteredIds) {
    // The template argument chooses the name table. Only ids given to RegisterItems can be
    // selected, and GetItems keeps them in registration order.
    VynItemParameter<ColorModeNames> p(true, true);
    p.RegisterItems({101, 102});
    p.SetValue(101);
    ASSERT_EQ(p.GetItems().size(), 2u);
    EXPECT_EQ(p.GetItems()[1].GetText(), "SuccessRatio");

    struct Case {
        int id;
        std::string error;
    } cases[] = {
        {102, ""},
        {103, "VynItemParameter - Attempt to select item absent in parameter: FailureCount"},
        {7, std::string("No item with this id: 7\n") + kModeList},
    };
    // Each case starts from 101, so a refused id can be seen to leave the value at 101. 102 is
    // registered and taken; 103 is in the table but not registered; 7 is in no table and raises
    // the table's unknown-id message.
    for (const auto& c : cases) {
        p.SetValue(101);
        EXPECT_EQ(ErrorOf([&] { p.SetValue(c.id); }), c.error) << c.id;
        EXPECT_EQ(p.GetValue(), c.error.empty() ? c.id : 101) << c.id;
    }

    // Disabled: nothing changes and nothing is raised, whatever the id.
    p.SetEnabled(false);
    // The enabled check comes before the id checks, so even id 7 raises nothing.
    EXPECT_EQ(ErrorOf([&] { p.SetValue(7); }), "");
    EXPECT_EQ(p.GetValue(), 101);
}

TEST(VynItemParameter, SelectByName) {
    VynItemParameter<ColorModeNames> p(true, true);
    p.RegisterItems({101, 102});
    p.SetValue(101);
    // SelectByName returns true for a registered name. It returns false and keeps the value for a
    // table name that is not registered, and it raises for a name outside the table.
    EXPECT_TRUE(p.SelectByName("SuccessRatio"));
    EXPECT_EQ(p.GetValue(), 102);
    EXPECT_FALSE(p.SelectByName("FailureCount"));  // in the table, not registered
    EXPECT_EQ(p.GetValue(), 102);
    EXPECT_EQ(ErrorOf([&] { p.SelectByName("Nope"); }), "no item with this name: Nope");
    p.SetEnabled(false);
    // RefreshDate (101) is registered, so the call returns true, but a disabled parameter keeps
    // its value.
    EXPECT_TRUE(p.SelectByName("RefreshDate"));  // accepted, but the value stays
    EXPECT_EQ(p.GetValue(), 102);

    // Registering twice gives two items.
    p.RegisterItem(101);
    // RegisterItem does not check for duplicates.
    EXPECT_EQ(p.GetItems().size(), 3u);
}

// Read skips blanks and comment lines that start with '#', ';' or '/', then needs a quote. The
// text runs to the next quote, or to the stream's end, with each &sq; read as a quote. Without an
// opening quote it raises, quoting in angle brackets the rest of that line from its first
// non-blank character, and it consumes that line with its line break.
TEST(VynValueDecorator, ReadsQuotedTexts) {
    struct Case {
        const char* input;
        const char* text;   // expected text, when no error
        const char* error;  // expected second part of the error ("" for none)
        const char* rest;   // what the stream holds afterwards
    } cases[] = {
        {"'abc'", "abc", "", ""},
        {"  'it&sq;s' tail", "it's", "", " tail"},
        {"# comment 'no'\n'x'", "x", "", ""},
        {"; one\n  / two\n\n\t#\n 'y'\n", "y", "", "\n"},
        {"'line\r\nbreak'", "line\r\nbreak", "", ""},
        {"'open end", "open end", "", ""},
        {"'", "", "", ""},
        {"x'", nullptr, "<x'>", ""},
        {"  x' more\n'next'", nullptr, "<x' more>", "'next'"},
        {"", nullptr, "<>", ""},
        {"  \n # only a comment", nullptr, "<>", ""},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.input);
        std::string text = "old";
        // The text starts as "old", so a failed read can be seen to leave it untouched.
        std::string error = ErrorOf([&] { VynValueDecorator(text).Read(in); });
        if (c.text) {
            EXPECT_EQ(error, "") << c.input;
            EXPECT_EQ(text, c.text) << c.input;
            EXPECT_FALSE(in.fail()) << c.input;
        } else {
            EXPECT_EQ(error, std::string("VynValueDecorator: A delimiter (') must start the following text:\n") +
                                 c.error)
                << c.input;
            EXPECT_EQ(text, "old") << c.input;
        }
        // A read that reached the end leaves eof set, so the state is cleared before the rest of
        // the stream is collected.
        in.clear();
        std::string rest((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(rest, c.rest) << c.input;
    }
}

TEST(VynValueDecorator, EscapeAndUnescape) {
    // Escape turns each quote into &sq; and leaves '&' alone. Unescape turns only complete "&sq;"
    // into quotes. The pair is therefore not inverse for text that already holds "&sq;": "a'&sq;b"
    // comes back as "a''b".
    EXPECT_EQ(VynValueDecorator::Escape("it's 'q'"), "it&sq;s &sq;q&sq;");
    EXPECT_EQ(VynValueDecorator::Escape("none"), "none");
    EXPECT_EQ(VynValueDecorator::Unescape("&sq;sq;"), "'sq;");
    EXPECT_EQ(VynValueDecorator::Unescape("&&sq;&sq"), "&'&sq");
    EXPECT_EQ(VynValueDecorator::Unescape(VynValueDecorator::Escape("a'&sq;b")), "a''b");
}

TEST(VynItemValue, WriteAndReadBack) {
    // GetText starts as the table name of the id. Write puts that name in quotes and restores the
    // stream's flags and precision afterwards.
    VynItemValue<ColorModeNames> v(104);
    EXPECT_EQ(v.GetText(), "RepeatAdvisor");
    std::ostringstream out;
    out.flags(std::ios::hex | std::ios::showbase);
    out.precision(9);
    v.Write(out);
    EXPECT_EQ(out.str(), "'RepeatAdvisor'");
    EXPECT_EQ(out.flags(), std::ios::hex | std::ios::showbase);
    EXPECT_EQ(out.precision(), 9);

    v.SetText("My 'own' text");
    out.str("");
    v.Write(out);
    // Once the text differs from the name, Write adds ", " and the escaped text.
    EXPECT_EQ(out.str(), "'RepeatAdvisor', 'My &sq;own&sq; text'");

    // Read takes a quoted name, then optionally a comma, across line breaks too, and a second
    // quoted text. Without the comma the text is the name, and the next quoted text stays in the
    // stream.
    struct Case {
        const char* input;
        int id;
        const char* text;
        const char* rest;
    } cases[] = {
        {"'RepeatAdvisor'", 104, "RepeatAdvisor", ""},
        {"'RepeatAdvisor', 'My &sq;own&sq; text'", 104, "My 'own' text", ""},
        {"'RefreshDate'\n  ,\n 'Shown'x", 101, "Shown", "x"},
        {"'RefreshDate' 'next'", 101, "RefreshDate", "'next'"},
    };
    for (const auto& c : cases) {
        VynItemValue<ColorModeNames> r(106);
        std::istringstream in(c.input);
        r.Read(in);
        EXPECT_EQ(r.GetId(), c.id) << c.input;
        EXPECT_EQ(r.GetText(), c.text) << c.input;
        in.clear();
        std::string rest((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(rest, c.rest) << c.input;
    }

    // An unknown name raises and keeps what the value had.
    VynItemValue<ColorModeNames> r(102);
    std::istringstream in("'Foo', 'bar'");
    EXPECT_EQ(ErrorOf([&] { r.Read(in); }), "no item with this name: Foo");
    EXPECT_EQ(r.GetId(), 102);
    EXPECT_EQ(r.GetText(), "SuccessRatio");
}

namespace {

// AddString returns the new index. FindStringExact and SelectString return -1 when nothing
// matches, and SelectString also sets the selection on the first prefix match from start.
class FakeCombo : public IVynComboBox {
public:
    std::vector<std::string> items;
    int sel = -1;
    void ResetContent() override {
        items.clear();
        // Clearing the items drops the selection as well.
        sel = -1;
    }
    int AddString(const std::string& t) override {
        items.push_back(t);
        return int(items.size()) - 1;
    }
    int FindStringExact(const std::string& t) const override {
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i] == t) return int(i);
        return -1;
    }
    void SetCurSel(int i) override { sel = i; }
    int GetCurSel() const override { return sel; }
    // at() throws for an index outside the items.
    std::string GetItemText(int i) const override { return items.at(size_t(i)); }
    int SelectString(int start, const std::string& prefix) override {
        for (size_t i = size_t(start); i < items.size(); ++i)
            if (items[i].compare(0, prefix.size(), prefix) == 0) return sel = int(i);
        return -1;
    }
};

}  // namespace

TEST(VynCombo, FillAndSelect) {
    VynItemParameter<RepAdvPresetNames> p(true, true);
    p.RegisterItems({103, 101, 102});
    p.SetValue(101);
    FakeCombo combo;
    combo.items = {"stale"};
    // FillComboWithItems drops the old items and adds the names in registration order (103, 101,
    // 102 give Slow, Fast, Medium). It then selects the current value's name: 101 is Fast at
    // position 1.
    FillComboWithItems(combo, p);
    EXPECT_EQ(combo.items, (std::vector<std::string>{"Slow", "Fast", "Medium"}));
    EXPECT_EQ(combo.sel, 1);

    // A value that is no id of the table leaves the combo box without a selection.
    VynItemParameter<RepAdvPresetNames> unset(true, true);
    unset.RegisterItems({101});
    FillComboWithItems(combo, unset);
    EXPECT_EQ(combo.items, (std::vector<std::string>{"Fast"}));
    EXPECT_EQ(combo.sel, -1);

    FillComboWithItems(combo, p);
    combo.sel = -1;
    // No selection counts as success and leaves the value.
    EXPECT_TRUE(SelectItemFromCombo(combo, p));  // no selection
    EXPECT_EQ(p.GetValue(), 101);
    combo.sel = 2;
    EXPECT_TRUE(SelectItemFromCombo(combo, p));
    EXPECT_EQ(p.GetValue(), 102);

    // A table name that is not registered is refused; the current name is selected again.
    combo.items.push_back("Custom");
    combo.sel = 3;
    // Custom (104) is in the table but not registered with p. The call returns false, and the
    // combo's selection goes back to Medium at 2, the current value's name.
    EXPECT_FALSE(SelectItemFromCombo(combo, p));
    EXPECT_EQ(p.GetValue(), 102);
    EXPECT_EQ(combo.sel, 2);
}
