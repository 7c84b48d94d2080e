// The main window's document tabs as the user meets them: files dropped on
// any part of the main window open (a real drag from another X client, as a
// file manager makes it), and each document's tab shows the script of its
// first attribute beside its title. Under a window manager.
#include <functional>
#include <string>
#include <vector>

#include <wx/aui/auibar.h>
#include <wx/button.h>
#include <wx/filefn.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/uiaction.h>

#include "app/ChildFrame.h"
#include "app/MainFrame.h"
#include "colormodes/gui/OptionsSheetDlg.h"
#include "lang/LanguageTools.h"
#include "model/CommandHost.h"
#include "model/DocumentData.h"
#include "persist/FileIo.h"
#include "platform/Services.h"
#include "platform/gui/ToolkitCall.h"
#include "platform/gui/WxPlatform.h"
#include "tests/gui/DocumentTabs.h"
#include "tests/gui/FocusCheck.h"
#include "tests/gui/GuiSteps.h"
#include "tests/gui/ShellFixture.h"
#include "tests/gui/XTestClient.h"
#include "widgets/Ids.h"
#include "widgets/ToolbarArt.h"

namespace {

// ---- what the toolkit shows ---------------------------------------------------

template <class F>
F Gtk(const char* name) {
    F f = FindToolkitFunction<F>(name);
    EXPECT_NE(f, nullptr) << name;
    return f;
}

// The screen rectangle of a toolkit widget (empty when it is not mapped).
wxRect WidgetScreenRect(void* widget) {
    static auto toplevel = Gtk<void* (*)(void*)>("gtk_widget_get_toplevel");
    static auto window = Gtk<void* (*)(void*)>("gtk_widget_get_window");
    static auto origin = Gtk<int (*)(void*, int*, int*)>("gdk_window_get_origin");
    static auto translate = Gtk<int (*)(void*, void*, int, int, int*, int*)>("gtk_widget_translate_coordinates");
    static auto width = Gtk<int (*)(void*)>("gtk_widget_get_allocated_width");
    static auto height = Gtk<int (*)(void*)>("gtk_widget_get_allocated_height");
    static auto mapped = Gtk<int (*)(void*)>("gtk_widget_get_mapped");
    if (!widget || !mapped(widget)) return wxRect();
    void* top = toplevel(widget);
    int ox = 0, oy = 0, x = 0, y = 0;
    if (!top || !window(top) || !translate(widget, top, 0, 0, &x, &y)) return wxRect();
    origin(window(top), &ox, &oy);
    return wxRect(ox + x, oy + y, width(widget), height(widget));
}

bool IsA(void* instance, const char* typeFunction) {
    static auto isA = Gtk<int (*)(void*, unsigned long)>("g_type_check_instance_is_a");
    auto type = FindToolkitFunction<unsigned long (*)()>(typeFunction);
    return instance && type && isA(instance, type());
}

// The widgets of a tab label: itself, or its children when it is a row.
std::vector<void*> TabParts(void* label) {
    struct List {
        void* data;
        List* next;
        List* prev;
    };
    static auto children = Gtk<List* (*)(void*)>("gtk_container_get_children");
    static auto freeList = Gtk<void (*)(List*)>("g_list_free");
    std::vector<void*> parts;
    if (!label) return parts;
    if (!IsA(label, "gtk_container_get_type")) return {label};
    List* all = children(label);
    for (List* l = all; l; l = l->next) parts.push_back(l->data);
    freeList(all);
    return parts;
}

// The tab label of each document page, in the order of the tabs.
std::vector<void*> TabLabels(wxMDIParentFrame* main) {
    static auto pages = Gtk<int (*)(void*)>("gtk_notebook_get_n_pages");
    static auto page = Gtk<void* (*)(void*, int)>("gtk_notebook_get_nth_page");
    static auto label = Gtk<void* (*)(void*, void*)>("gtk_notebook_get_tab_label");
    std::vector<void*> out;
    wxWindow* tabs = main ? main->GetClientWindow() : nullptr;
    if (!tabs) return out;
    for (int i = 0; i < pages(tabs->GetHandle()); ++i) out.push_back(label(tabs->GetHandle(), page(tabs->GetHandle(), i)));
    return out;
}

// The text the tab shows.
std::string TabText(void* tabLabel) {
    static auto text = Gtk<const char* (*)(void*)>("gtk_label_get_text");
    for (void* part : TabParts(tabLabel))
        if (IsA(part, "gtk_label_get_type")) return text(part) ? text(part) : "";
    return "<no label>";
}

// The titles of the document tabs, in their order.
std::vector<std::string> TabTitles(wxMDIParentFrame* main) {
    std::vector<std::string> out;
    for (void* label : TabLabels(main)) out.push_back(TabText(label));
    return out;
}

// The pixels of a picture (width, height, then RGBA rows).
std::vector<unsigned char> PixelsOf(void* pixbuf) {
    static auto width = Gtk<int (*)(void*)>("gdk_pixbuf_get_width");
    static auto height = Gtk<int (*)(void*)>("gdk_pixbuf_get_height");
    static auto stride = Gtk<int (*)(void*)>("gdk_pixbuf_get_rowstride");
    static auto channels = Gtk<int (*)(void*)>("gdk_pixbuf_get_n_channels");
    static auto pixels = Gtk<unsigned char* (*)(void*)>("gdk_pixbuf_get_pixels");
    std::vector<unsigned char> out;
    if (!pixbuf) return out;
    const int w = width(pixbuf), h = height(pixbuf), n = channels(pixbuf);
    out = {static_cast<unsigned char>(w), static_cast<unsigned char>(h)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c) out.push_back(c < n ? pixels(pixbuf)[y * stride(pixbuf) + x * n + c] : 255);
    return out;
}

// The picture on a tab (empty when it shows none).
std::vector<unsigned char> TabPicture(void* tabLabel) {
    static auto pixbuf = Gtk<void* (*)(void*)>("gtk_image_get_pixbuf");
    for (void* part : TabParts(tabLabel))
        if (IsA(part, "gtk_image_get_type")) return PixelsOf(pixbuf(part));
    return {};
}

// The script icon of the table (8009 Japanese, 8010 Chinese, 8011 Korean, 129
// any other) as a tab shows it.
std::vector<unsigned char> ScriptPicture(int iconId) {
    wxBitmap b(ChildIcon(iconId, 16));
    return PixelsOf(b.GetPixbuf());
}

// Which script picture a tab shows (0: none of them).
int ScriptOnTab(void* tabLabel) {
    const std::vector<unsigned char> shown = TabPicture(tabLabel);
    for (int id : {8009, 8010, 8011, 129})
        if (!shown.empty() && shown == ScriptPicture(id)) return id;
    return 0;
}

std::string FileNameOf(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

// ---- the fixture -----------------------------------------------------------------

class DocumentTabsGui : public ShellTest {
protected:
    CMainFrame* Main() { return App().GetMainFrameWnd(); }
    // The menu bar shown: the one of the document in front, else the window's.
    wxMenuBar* ShownMenuBar() {
        wxMDIChildFrame* child = Main()->GetActiveChild();
        return child && child->GetMenuBar() ? child->GetMenuBar() : Main()->GetMenuBar();
    }
    static wxPoint Middle(const wxRect& r) { return r.IsEmpty() ? wxPoint() : wxPoint(r.x + r.width / 2, r.y + r.height / 2); }
    CMemoraDoc* DocumentOf(const std::string& path) {
        for (CMemoraDoc* d : Documents())
            if (d->GetPathName() == path) return d;
        return nullptr;
    }
    void CloseAll() {
        for (auto* d : Documents()) d->Modify(false);
        while (!Documents().empty()) Documents()[0]->GetDocumentManager()->CloseDocument(Documents()[0]);
    }
    std::string NewFile() {
        const std::string path = dir.File("dropped" + std::to_string(++files_) + ".mrm");
        MakeDocumentFile(path, {"Lesson " + std::to_string(files_)});
        return path;
    }

    // Drags the files from another program to the screen point and drops
    // them there: the window takes them, they open in this order (the last
    // one in front, each tab titled with its file's name) and the drop ends
    // as taken, once.
    ::testing::AssertionResult DropOpens(const std::vector<std::string>& paths, const wxPoint& at,
                                         const std::string& where, bool offerMove = false) {
        if (at == wxPoint()) return ::testing::AssertionFailure() << where << ": not on the screen";
        const size_t before = Documents().size();
        std::vector<std::string> titles = TabTitles(Main());
        XdndFileDrag drag;
        if (offerMove) drag.OfferMove();
        if (!drag.Drop(paths, at.x, at.y)) return ::testing::AssertionFailure() << "no drag could start";
        auto done = Within([&] { return drag.Done(); }, 10000, where + ": drag over");
        if (!done) return done << " (" << drag.Error() << ")";
        if (!drag.FoundTarget()) return ::testing::AssertionFailure() << where << ": no drop site at the point";
        if (!drag.Accepted()) return ::testing::AssertionFailure() << where << ": the drop was refused (" << drag.Error() << ")";
        auto opened = Within([&] { return Documents().size() == before + paths.size() && Main()->GetActiveDocument() &&
                                          Main()->GetActiveDocument()->GetPathName() == paths.back(); },
                             5000, where + ": files open");
        if (!opened) return opened << " (" << Documents().size() - before << " opened)";
        WaitFor([] { return !wxTheApp->HasPendingEvents(); }, 3000);
        if (drag.Requests() < 1) return ::testing::AssertionFailure() << where << ": the files were never asked for";
        if (drag.Finishes() != 1 || !drag.Succeeded())
            return ::testing::AssertionFailure() << where << ": the drop ended " << drag.Finishes()
                                                 << " times, taken: " << drag.Succeeded();
        // The dragging program deletes its files after a move: the window
        // only reads them, so it answers every drop as a copy.
        if (!drag.AnsweredCopy())
            return ::testing::AssertionFailure() << where << ": the drop was not answered as a copy";
        for (const std::string& p : paths) titles.push_back(FileNameOf(p));
        if (TabTitles(Main()) != titles)
            return ::testing::AssertionFailure() << where << ": tabs " << ::testing::PrintToString(TabTitles(Main()))
                                                 << ", expected " << ::testing::PrintToString(titles);
        return ::testing::AssertionSuccess();
    }

    int files_ = 0;
};

}  // namespace

// A drop of one file and of two at once on every part of the main window,
// without documents (the documents close again before the second drop, so
// the place is the same) and over an open document.
TEST_F(DocumentTabsGui, FilesDroppedAnywhereOnTheMainWindowOpen) {
    const std::string first = dir.File("first.mrm");
    MakeDocumentFile(first, {"First"});
    struct Place {
        const char* name;
        bool withDocument;
        std::function<wxPoint()> at;
    };
    auto menuItem = [&] {
        wxRect r = WidgetScreenRect(ShownMenuBar()->GetHandle());
        return r.IsEmpty() ? wxPoint() : wxPoint(r.x + 12, r.y + r.height / 2);
    };
    auto menuEmpty = [&] {
        wxRect r = WidgetScreenRect(ShownMenuBar()->GetHandle());
        return r.IsEmpty() ? wxPoint() : wxPoint(r.GetRight() - 12, r.y + r.height / 2);
    };
    auto statusBar = [&] { return Middle(Main()->GetStatusBar()->GetScreenRect()); };
    auto client = [&] { return Middle(Main()->GetClientWindow()->GetScreenRect()); };
    auto toolbar = [&] { return Middle(Main()->GetToolBar(ids::BarSelectedStack)->GetScreenRect()); };
    auto tab = [&] {
        CMemoraDoc* doc = DocumentOf(first);
        return doc ? DocumentTabCentre(Main(), doc->GetFirstView()->GetFrame()) : wxPoint();
    };
    auto tabStripEmpty = [&] {
        const wxPoint t = tab();
        return t == wxPoint() ? t : wxPoint(Main()->GetClientWindow()->GetScreenRect().GetRight() - 12, t.y);
    };
    auto lessonView = [&] {
        CMemoraDoc* doc = DocumentOf(first);
        return doc ? Middle(doc->GetFirstView()->GetFrame()->GetScreenRect()) : wxPoint();
    };
    const Place places[] = {
        {"menu bar, an item", false, menuItem},  {"menu bar, empty part", false, menuEmpty},
        {"status bar", false, statusBar},        {"client area", false, client},
        {"toolbar", false, toolbar},             {"menu bar, an item", true, menuItem},
        {"menu bar, empty part", true, menuEmpty}, {"status bar", true, statusBar},
        {"a tab", true, tab},                    {"tab strip, empty part", true, tabStripEmpty},
        {"toolbar", true, toolbar},              {"lesson view", true, lessonView},
    };
    for (const Place& place : places) {
        const std::string where = std::string(place.name) + (place.withDocument ? ", a document open" : ", no document");
        SCOPED_TRACE(where);
        for (auto* d : Documents()) d->Modify(false);
        App().ExitInstance();
        ASSERT_TRUE(place.withDocument ? Start({first}) : Start());
        // Without documents: the recent file that opened at start closes.
        if (!place.withDocument) CloseAll();
        ASSERT_EQ(Documents().size(), place.withDocument ? 1u : 0u);
        ASSERT_TRUE(KnownState(Main()));
        EXPECT_TRUE(DropOpens({NewFile()}, place.at(), where + ", one file"));
        // The place once more: without documents as it was, over the first
        // document as it is now.
        if (!place.withDocument) {
            CloseAll();
        } else {
            wxUIActionSimulator sim;
            sim.MouseMove(tab());
            sim.MouseClick();
            ASSERT_TRUE(Within([&] { return Main()->GetActiveDocument() == DocumentOf(first); }, 3000,
                               "first document in front"));
        }
        ASSERT_TRUE(Within([&] { return place.at() != wxPoint(); }, 3000, where + ": shown again"));
        EXPECT_TRUE(DropOpens({NewFile(), NewFile()}, place.at(), where + ", two files"));
    }
}

// A dropped file whose opening shows a window that waits for the user (the
// sheet that verifies a word list's undefined languages, the box of a file
// that does not load): the dragging program has the answer to its drop while
// that window is up, for a second such drop too, and the file opens once
// the windows are answered.
TEST_F(DocumentTabsGui, ADropIsAnsweredBeforeTheWindowsTheFileOpens) {
    ScopedUi<WxUi> real;
    ScopedInstall<IAttributeVerifier> sheet(MakeAttributeVerifierSheet());
    const struct {
        const char* name;
        std::string bytes;
        std::vector<const char*> windows;  // in the order they show
        bool opens;
    } cases[] = {
        {"words.xml",
         "<MemorA><Header><AttrLang L1='Klingon' L2='Klingon' L3='Klingon' L4='Klingon'/></Header>"
         "<Lesson><Name>A</Name></Lesson></MemorA>",
         {"Opening document: Verify Attribute names and languages",
          "Active document: Verify Attribute names and languages"},
         true},
        {"broken.mrm", "not a document of this program", {"Memora"}, false},
    };
    ASSERT_TRUE(Start());
    CloseAll();
    ASSERT_TRUE(KnownState(Main()));
    for (const auto& c : cases)
        for (int round = 1; round <= 2; ++round) {
            SCOPED_TRACE(::testing::Message() << c.name << ", drop " << round);
            const std::string path = dir.File(std::to_string(round) + c.name);
            WriteFileBytes(path, c.bytes);
            const size_t before = Documents().size();
            XdndFileDrag drag;
            // Each window is seen up, then cancelled; the first one waits
            // for the end of the drop.
            bool answeredWhileUp = false;
            std::vector<gui::UserStep> steps;
            for (size_t w = 0; w < c.windows.size(); ++w)
                steps.push_back(gui::OnTitled(c.windows[w], [&, first = w == 0](wxDialog* d) {
                    if (first) answeredWhileUp = WaitFor([&] { return drag.Finished(); }, 5000) && d->IsModal();
                    d->EndModal(wxID_CANCEL);
                }));
            gui::ModalSteps modal(std::move(steps), 20000);
            const wxPoint at = Middle(Main()->GetClientWindow()->GetScreenRect());
            ASSERT_TRUE(drag.Drop({path}, at.x, at.y));
            ASSERT_TRUE(modal.AllDone(15000));
            EXPECT_TRUE(answeredWhileUp) << "the drop ended only after the window closed";
            ASSERT_TRUE(Within([&] { return drag.Done(); }, 5000, "drag over"));
            EXPECT_EQ(drag.Finishes(), 1);
            EXPECT_TRUE(drag.Succeeded()) << drag.Error();
            if (c.opens) {
                EXPECT_TRUE(Within([&] { return Documents().size() == before + 1 && DocumentOf(path); }, 5000,
                                   "the file open"));
            } else {
                WaitFor([] { return !wxTheApp->HasPendingEvents(); }, 3000);
                EXPECT_EQ(Documents().size(), before);
            }
        }
}

namespace {

// The language chooser of the attribute buttons, answered with a language.
class ChooseLanguage : public ILanguageChooser {
public:
    bool Choose(FontSpec& font, std::string& name, void*) override {
        GetLanguageTools()->GetLanguageInfo(language, font);
        name = language;
        return true;
    }
    std::string language;
};

void WriteDocumentIn(const std::string& path, const std::string& language, int charset) {
    gui::WriteDoc(path, {{language, language}, {{"Words", {{2, {"a", "", "to a"}}}}}, true,
                         [charset](CDocumentData& data) {
                             data.SetAttributeCharset(0, charset);
                             data.SetAttributeCharset(1, charset);
                         }});
}

}  // namespace

// Each document's tab shows the script of its first attribute beside its
// title, once loaded, while the documents come to the front in turn, after
// attribute 1's language changes in File Options (twice), and on every tab
// after the options are propagated.
TEST_F(DocumentTabsGui, EachTabShowsTheScriptOfItsDocument) {
    auto chooser = std::make_shared<ChooseLanguage>();
    auto previous = InstallService<ILanguageChooser>(chooser);
    const struct {
        const char* language;
        int charset, icon;
    } documents[] = {{"Japanese", 128, 8009}, {"Chinese simplified", 134, 8010}, {"Korean", 129, 8011},
                     {"English", 0, 129}};
    std::vector<std::string> paths, titles;
    for (const auto& d : documents) {
        paths.push_back(dir.File(std::string(d.language).substr(0, 7) + ".mrm"));
        WriteDocumentIn(paths.back(), d.language, d.charset);
        titles.push_back(FileNameOf(paths.back()));
    }
    // Four pictures the user can tell apart.
    for (int a : {8009, 8010, 8011, 129})
        for (int b : {8009, 8010, 8011, 129})
            if (a != b) {
                EXPECT_NE(ScriptPicture(a), ScriptPicture(b)) << a << " " << b;
            }
    ASSERT_TRUE(Start(paths));
    ASSERT_EQ(Documents().size(), paths.size());
    ASSERT_TRUE(KnownState(Main()));
    auto expectTabs = [&](const std::vector<int>& icons, const std::string& how) {
        // The title, with its mark while the document is modified.
        std::vector<std::string> shown = titles;
        for (size_t i = 0; i < paths.size(); ++i)
            if (DocumentOf(paths[i])->IsModified()) shown[i] += " *";
        ASSERT_EQ(TabTitles(Main()), shown) << how;
        std::vector<void*> labels = TabLabels(Main());
        for (size_t i = 0; i < icons.size(); ++i)
            EXPECT_EQ(ScriptOnTab(labels[i]), icons[i]) << how << ": tab of " << titles[i];
    };
    expectTabs({8009, 8010, 8011, 129}, "loaded");
    // Each document to the front by a click on its tab.
    for (size_t i = 0; i < paths.size(); ++i) {
        CMemoraDoc* doc = DocumentOf(paths[i]);
        wxUIActionSimulator sim;
        sim.MouseMove(DocumentTabCentre(Main(), doc->GetFirstView()->GetFrame()));
        sim.MouseClick();
        ASSERT_TRUE(Within([&] { return Main()->GetActiveDocument() == doc; }, 3000, titles[i] + " in front"));
        expectTabs({8009, 8010, 8011, 129}, titles[i] + " in front");
    }
    // The English document (in front) gets Korean for attribute 1, then
    // Chinese simplified: the attribute's language button and OK, clicked.
    const struct {
        const char* language;
        int icon;
    } changes[] = {{"Korean", 8011}, {"Chinese simplified", 8010}};
    for (const auto& change : changes) {
        SCOPED_TRACE(change.language);
        chooser->language = change.language;
        COptionsSheetDlg* sheet = nullptr;
        gui::ModalSteps steps({gui::OnModal(
                                   "File Options",
                                   [](wxDialog* d) { return dynamic_cast<COptionsSheetDlg*>(d) != nullptr; },
                                   [&](wxDialog* d) {
                                       sheet = dynamic_cast<COptionsSheetDlg*>(d);
                                       ASSERT_TRUE(gui::WaitUntilPlaced(sheet));
                                       gui::ClickOn(sheet->Page(optionspage::kGeneral)->FindWindow(
                                           COptGeneralPageWnd::IdPick0));
                                   }),
                               {"OK", [&] {
                                    if (!sheet) return false;
                                    gui::ClickOn(sheet->FindWindow(wxID_OK));
                                    return true;
                                }}});
        wxCommandEvent open(wxEVT_MENU, ids::WxId(ids::FileOptions));
        Main()->GetEventHandler()->ProcessEvent(open);
        ASSERT_TRUE(steps.AllDone());
        EXPECT_EQ(DocumentOf(paths[3])->GetDocData()->GetFirstAttributeLanguage(), change.language);
        EXPECT_TRUE(Within([&] { return ScriptOnTab(TabLabels(Main())[3]) == change.icon; }, 3000,
                           "the tab's picture"));
        expectTabs({8009, 8010, 8011, change.icon}, std::string("attribute 1 ") + change.language);
    }
    // Propagate from the Japanese document: every tab shows its script.
    {
        CMemoraDoc* japanese = DocumentOf(paths[0]);
        wxUIActionSimulator sim;
        sim.MouseMove(DocumentTabCentre(Main(), japanese->GetFirstView()->GetFrame()));
        sim.MouseClick();
        ASSERT_TRUE(Within([&] { return Main()->GetActiveDocument() == japanese; }, 3000, "Japanese in front"));
        gui::ModalSteps steps({gui::OnModal(
            "Propagate, OK", [](wxDialog* d) { return dynamic_cast<COptionsSheetDlg*>(d) != nullptr; },
            [&](wxDialog* d) {
                ASSERT_TRUE(gui::WaitUntilPlaced(d));
                gui::ClickOn(d->FindWindow(wxID_OK));
            })});
        wxCommandEvent open(wxEVT_MENU, ids::WxId(ids::PropagateFileOptions));
        Main()->GetEventHandler()->ProcessEvent(open);
        ASSERT_TRUE(steps.AllDone());
        for (CMemoraDoc* doc : Documents()) EXPECT_EQ(doc->GetDocData()->GetFirstAttributeLanguage(), "Japanese");
        expectTabs({8009, 8009, 8009, 8009}, "propagated from the Japanese document");
    }
    InstallService<ILanguageChooser>(previous);
}

// A file manager's plain drag offers a move: the window answers it as a
// copy, so the dragging program leaves the user's files where they are
// (twice: one file, then two at once).
TEST_F(DocumentTabsGui, AFileDraggedAsAMoveIsTakenAsACopy) {
    ASSERT_TRUE(Start());
    CloseAll();
    ASSERT_TRUE(KnownState(Main()));
    const std::vector<std::vector<std::string>> drops = {{NewFile()}, {NewFile(), NewFile()}};
    for (size_t i = 0; i < drops.size(); ++i) {
        const std::string where = "drop " + std::to_string(i + 1);
        EXPECT_TRUE(DropOpens(drops[i], Middle(Main()->GetClientWindow()->GetScreenRect()), where, true));
        for (const std::string& p : drops[i]) EXPECT_TRUE(wxFileExists(wxString::FromUTF8(p))) << where << ": " << p;
    }
    CloseAll();
}
