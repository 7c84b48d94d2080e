#include <gtest/gtest.h>

#include <cstdlib>


#include "platform/Services.h"
#include "platform/gui/WxPlatform.h"
#include "tests/gui/GuiTest.h"

TEST(WxProfileTest, NamesCompareWithoutCaseInTheFileNamedByTheEnvironment) {
    TempDir dir;
    std::string path = dir.File("settings.ini");
    const char* old = std::getenv("MEMORA_CONFIG");
    std::string saved = old ? old : "";
    setenv("MEMORA_CONFIG", path.c_str(), 1);
    {
        WxProfile p;
        EXPECT_EQ(p.Path(), path);
        p.WriteInt("Fonts", "GeneralFontCharSet", 128);
        EXPECT_EQ(p.GetInt("fonts", "GeneralFontCharset", 0), 128);
        p.WriteInt("FONTS", "generalfontcharset", 129);  // overwrites, no second entry
        EXPECT_EQ(p.ValueNames("Fonts").size(), 1u);
        p.WriteString("Recent File List", "File1", "/a b/c.mrm");
        EXPECT_TRUE(p.DeleteValue("fonts", "GENERALFONTCHARSET"));
        EXPECT_FALSE(p.HasValue("Fonts", "GeneralFontCharSet"));
        p.WriteInt("Fonts", "GeneralFontSize", 140);
    }
    {
        WxProfile again;  // read back from the file
        EXPECT_EQ(again.GetInt("FONTS", "generalfontsize", 0), 140);
        EXPECT_EQ(again.GetString("recent file list", "file1", ""), "/a b/c.mrm");
        EXPECT_TRUE(again.DeleteSection("fonts"));
        EXPECT_FALSE(again.HasValue("Fonts", "GeneralFontSize"));
    }
    EXPECT_NE(ReadFileBytes(path).find("File1=/a b/c.mrm"), std::string::npos) << ReadFileBytes(path);
    if (old) setenv("MEMORA_CONFIG", saved.c_str(), 1);
    else unsetenv("MEMORA_CONFIG");
}

TEST(WxClipboardTest, EntryRecordBytesRoundTrip) {
    WxClipboard clip;
    // A record with the field end 0x02 and the state marks 0xBB / 0xAB.
    std::string record = std::string("Haus\x02" "das Haus\x02house\x02\xBB" "K\xBB\x02\xAB" "U\xAB\x02");
    ClipboardData data;
    data.entryRecords = record;
    data.text = u"Haus\thouse";
    ASSERT_TRUE(clip.Set(data));
    EXPECT_TRUE(clip.HasEntryRecords());
    auto back = clip.GetEntryRecords();
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, record);
    auto text = clip.GetText();
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, u"Haus\thouse");
}

TEST(WxUiTest, FilterListsTranslateToWildcards) {
    EXPECT_EQ(ToWxWildcard("Memora files (*.mrm)|*.mrm|All Files (*.*)|*.*||"),
              "Memora files (*.mrm)|*.mrm|All Files (*.*)|*.*");
    EXPECT_EQ(ToWxWildcard(""), "*");
}

#include <wx/filedlg.h>


TEST(WxUiTest, FileDialogFilterIndexIsOneBasedBothWays) {
    WxUi ui;
    FileDialogRequest req;
    req.open = true;
    req.filter = "All Memora files (*.mra;*.mrm)|*.mra; *.mrm|All Files (*.*)|*.*||";
    req.filterIndex = 2;
    int seen = -1;
    wxString wildcard;
    {
        ScopedModalAnswer hook([&](wxDialog* d) {
            auto* fd = dynamic_cast<wxFileDialog*>(d);
            if (!fd) return int(wxID_NONE);
            seen = fd->GetFilterIndex();
            wildcard = fd->GetWildcard();
            return int(wxID_CANCEL);
        });
        FileDialogResult res = ui.FileDialog(req);
        EXPECT_FALSE(res.ok);
    }
    EXPECT_EQ(seen, 1);  // the second entry of the list, counted from 0 by the toolkit
    EXPECT_EQ(wildcard, "All Memora files (*.mra;*.mrm)|*.mra; *.mrm|All Files (*.*)|*.*");

    // The filter the user ends with comes back counted from 1.
    ScopedModalAnswer hook([&](wxDialog* d) {
        auto* fd = dynamic_cast<wxFileDialog*>(d);
        if (!fd) return int(wxID_NONE);
        fd->SetFilterIndex(0);
        return int(wxID_OK);
    });
    FileDialogResult res = ui.FileDialog(req);
    EXPECT_TRUE(res.ok);
    EXPECT_EQ(res.filterIndex, 1);
}
