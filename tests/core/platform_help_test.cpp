// Help pages and the service slots of the desktop services.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/Help.h"
#include "platform/Print.h"
#include "platform/ServiceSlot.h"
#include "platform/Shell.h"

// Tests that help topics become pages under the folder named by MEMORA_HELP_DIR, that each topic
// the program uses has a page in the default help folder, that a missing page sends nothing to the
// shell, and that a service slot knows whether a service is installed. Each test that sets the
// variable unsets it again, so later calls use the default folder. ScopedInstall puts a service
// into its slot for one block, and the slot is empty again once the block ends.
TEST(HelpPages, TopicsNamePagesInsideTheHelpFolder) {
    setenv("MEMORA_HELP_DIR", "/opt/help", 1);
    struct Row { const char* topic; const char* path; } rows[] = {
        {"", "/opt/help/index.html"},
        {"::/General/Glyphoscope.htm", "/opt/help/General/Glyphoscope.htm"},
        {"::/Tutorials/mraTutorials.htm", "/opt/help/Tutorials/mraTutorials.htm"},
        {"::/DataOrganization/ListImportWizard.htm", "/opt/help/DataOrganization/ListImportWizard.htm"},
        {"::/../../etc/passwd", ""},
    };
    // The last row climbs out of the folder with "..", and it must give an empty path rather than
    // a page outside.
    for (const Row& r : rows) EXPECT_EQ(HelpPagePath(r.topic), r.path) << r.topic;
    unsetenv("MEMORA_HELP_DIR");
    // The space becomes %20, and the two UTF-8 bytes of ü become %C3%BC.
    EXPECT_EQ(FileUrl("/a b/ü.html"), "file:///a%20b/%C3%BC.html");
}

TEST(HelpPages, EveryTopicOfTheProgramHasItsPage) {
    // The pages of the source tree (the build tree's help folder).
    for (const char* topic : {helptopic::kContents, helptopic::kLanguageTools, helptopic::kTutorials,
                              helptopic::kListImportWizard}) {
        std::string path = HelpPagePath(topic);
        FILE* f = std::fopen(path.c_str(), "r");
        EXPECT_NE(f, nullptr) << path;
        if (f) std::fclose(f);
    }
}

TEST(HelpPages, AMissingPageOpensNothing) {
    struct Recorder : IShell {
        std::vector<std::string> urls;
        bool OpenUrl(const std::string& u) override {
            urls.push_back(u);
            return true;
        }
    };
    auto shell = std::make_shared<Recorder>();
    // The recorder takes the shell's place, so each URL that would open ends up in urls.
    ScopedInstall<IShell> slot(shell);
    setenv("MEMORA_HELP_DIR", "/nonexistent-help-folder", 1);
    // The folder does not exist, so no page is found and the shell is never called.
    EXPECT_FALSE(OpenHelpTopic(helptopic::kTutorials));
    unsetenv("MEMORA_HELP_DIR");
    EXPECT_TRUE(shell->urls.empty());
    // With the variable unset, the default folder has the page, so exactly one URL goes out.
    EXPECT_TRUE(OpenHelpTopic(helptopic::kTutorials));
    ASSERT_EQ(shell->urls.size(), 1u);
    EXPECT_EQ(shell->urls[0], FileUrl(HelpPagePath(helptopic::kTutorials)));
}

TEST(ServiceSlots, KnowWhetherAServiceIsInstalled) {
    using Slot = ServiceSlot<IPrintBackend>;
    ASSERT_FALSE(Slot::IsInstalled());
    Slot::Get();  // the default, made on first use, counts as none
    EXPECT_FALSE(Slot::IsInstalled());
    {
        struct Mine : IPrintBackend {
            Outcome Print(const std::string&, const std::function<PrintStatus(IPrintJob&)>&) override { return {}; }
            void PrinterSetup() override {}
        };
        ScopedInstall<IPrintBackend> scoped(std::make_shared<Mine>());
        EXPECT_TRUE(Slot::IsInstalled());
        // Installing over it hands back the installed one.
        auto previous = InstallService<IPrintBackend>(std::make_shared<Mine>());
        EXPECT_NE(previous, nullptr);
        // This puts the scoped backend back, so the slot is empty after the block.
        InstallService<IPrintBackend>(previous);
    }
    EXPECT_FALSE(Slot::IsInstalled());
    // Installing null into an empty slot hands back null.
    EXPECT_EQ(InstallService<IPrintBackend>(nullptr), nullptr);
}
