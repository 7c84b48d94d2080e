// Files of other owners and shared groups, on every road that writes a file:
// a document saved (Save and Save As), an index generated, the settings
// store. A file its user may not write is never replaced, though the folder
// would let the rename through; a replaced file keeps its group and mode
// (and its owner when the superuser writes), or is not replaced.
#include <gtest/gtest.h>

#include <dirent.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "dict/EdictIndex.h"
#include "persist/DocumentIo.h"
#include "persist/FileIo.h"
#include "persist_support.h"
#include "platform/ProfileFile.h"
#include "platform/Progress.h"
#include "tests/support/OtherUser.h"

namespace {

constexpr uid_t kNobody = 65534;
constexpr uid_t kDaemon = 1;   // an owner that is neither the test nor the user it plays
constexpr gid_t kUsers = 100;

std::string GroupName(gid_t gid) {
    const struct group* g = ::getgrgid(gid);
    return g ? g->gr_name : std::to_string(gid);
}

// A folder for the files of one test, reached by every user.
struct Folder {
    Folder() {
        char name[] = "/tmp/memora-owners-XXXXXX";
        path = ::mkdtemp(name);
        ::chmod(path.c_str(), 0711);
    }
    ~Folder() { std::system(("rm -rf '" + path + "'").c_str()); }
    // A folder inside, with its owner, group and mode.
    std::string Sub(const std::string& name, uid_t uid, gid_t gid, mode_t mode) const {
        const std::string sub = path + "/" + name;
        EXPECT_EQ(::mkdir(sub.c_str(), 0700), 0) << sub;
        EXPECT_EQ(::chown(sub.c_str(), uid, gid), 0) << sub;
        EXPECT_EQ(::chmod(sub.c_str(), mode), 0) << sub;
        return sub;
    }
    std::string path;
};

// A file with its bytes, owner, group and mode.
void Make(const std::string& path, const std::string& bytes, uid_t uid, gid_t gid, mode_t mode) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(f) << path;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    ASSERT_EQ(::chown(path.c_str(), uid, gid), 0) << path;
    ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
}

std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (dirent* e = ::readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
        ::closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string Ownership(uid_t uid, gid_t gid, mode_t mode) {
    char m[8];
    std::snprintf(m, sizeof m, "%04o", unsigned(mode));
    return std::to_string(uid) + ":" + std::to_string(gid) + " " + m;
}

const char kSettings[] = "[Options]\nXP_MENUS=1\n";

// The roads that write a file, each a step that writes the file at path and
// reports what its user is shown (boxes, lines on standard error).
struct Road {
    const char* name;
    std::string (*write)(persist_test::Env& env, const std::string& path);
};

std::string SaveDocumentRoad(persist_test::Env& env, const std::string& path) {
    persist_test::Doc doc;
    doc->NewLesson()->SetName("saved", false);
    doc.host.modified = true;
    env.ui->boxes.clear();
    const bool saved = SaveDocument(*doc, path);
    std::string report = saved ? "saved" : "not saved";
    if (doc.host.modified) report += ", still modified";
    for (const std::string& box : env.Captions()) report += "\n" + box;
    return report;
}

std::string GenerateIndexRoad(persist_test::Env& env, const std::string& path) {
    env.ui->boxes.clear();
    env.ui->answers = {ui::IdYes};   // the overwrite question
    EdictIndexRequest request;
    request.dictPath = std::string(MEMORA_FIXTURES) + "/dict/small.euc.edict";
    request.indexPath = path;
    NullProgress progress;
    const std::string last = RunEdictIndexGeneration(request, progress);
    std::string report = last.rfind("SUCCESS", 0) == 0 ? "saved" : "not saved";
    for (const auto& box : env.ui->boxes)
        if (box.caption != "Overwriting index file") report += "\n" + box.caption + ": " + box.text;
    return report;
}

std::string SettingsRoad(persist_test::Env&, const std::string& path) {
    testing::internal::CaptureStderr();
    bool kept = false;
    {
        FileProfile settings(path);
        settings.WriteInt("Options", "XP_MENUS", 0);
        settings.Flush();
        kept = settings.GetInt("Options", "XP_MENUS", -1) == 0;
    }
    const std::string said = testing::internal::GetCapturedStderr();
    std::string report = persist_test::Bytes(path).find("XP_MENUS=0") != std::string::npos ? "saved" : "not saved";
    if (!kept) report += ", not kept in memory";
    if (!said.empty()) report += "\n" + said.substr(0, said.size() - 1);
    return report;
}

const Road kRoads[] = {
    {"document", SaveDocumentRoad},
    {"index", GenerateIndexRoad},
    {"settings", SettingsRoad},
};

// The bytes each road finds there before it writes.
std::string OldBytes(const Road& road) {
    return std::string(road.name) == "settings" ? kSettings : "old bytes of " + std::string(road.name);
}

// What the user is shown when the road cannot write the file at path for
// the reason.
std::string Refusal(const Road& road, const std::string& path, const std::string& reason) {
    const std::string name = road.name;
    if (name == "document") return "not saved, still modified\nMemora: Save Failure\n\n" + path + "\n" + reason;
    if (name == "index") return "not saved\nERROR: can't handle file(s)\n" + path + ": " + reason;
    return "not saved\nmemora: the settings file " + path + " could not be written (" + reason +
           "); the changes stay in memory and are tried again at the next change\nmemora: the settings file " +
           path + " could not be written (" + reason + "); the changes of this run are lost";
}

}  // namespace

// A user who owns the folder but not the file (root's file, mode 644): no
// road replaces it. Save and Save As say "the file is read-only" as for a
// file of mode 444, the index is refused the same way, the settings store
// says its read-only line and writes nothing. The file keeps its owner, its
// bytes and its mode, and no temporary file is left beside it.
TEST(FileOwners, AnotherOwnersFileIsReadOnlyOnEveryRoad) {
    if (!CanActAsOtherUsers()) GTEST_SKIP() << "needs the superuser to make another owner's file";
    persist_test::Env env;
    Folder top;
    const std::string folder = top.Sub("mine", kNobody, kNobody, 0755);
    for (const Road& road : kRoads) {
        SCOPED_TRACE(road.name);
        const std::string path = folder + "/" + road.name + ".file";
        Make(path, OldBytes(road), 0, 0, 0644);
        const std::string report = RunAsUser({}, [&] {
            std::string r = CannotSaveUnderName(path) ? "" : "Save would write it\n";
            return r + road.write(env, path);
        });
        const std::string name = road.name;
        if (name == "settings")
            EXPECT_EQ(report, "not saved\nmemora: the settings file " + path +
                                  " is read-only; the program keeps its settings in memory and writes nothing there");
        else
            EXPECT_EQ(report, Refusal(road, path, kReadOnlyReason));
        EXPECT_EQ(persist_test::Bytes(path), OldBytes(road));
        EXPECT_EQ(OwnershipOf(path), Ownership(0, 0, 0644));
    }
    EXPECT_EQ(Names(folder), (std::vector<std::string>{"document.file", "index.file", "settings.file"}));
}

// A file of another owner in a group the user belongs to (mode 664), in a
// folder of that group: every road writes it, and it keeps its group and
// mode, so its owner and the group can still write it. A file of a group the
// user is no member of (mode 666) cannot keep its group: it is not replaced,
// the failure names the reason (the document stays modified).
TEST(FileOwners, AGroupFileKeepsItsGroupAndModeOrIsNotReplaced) {
    if (!CanActAsOtherUsers()) GTEST_SKIP() << "needs the superuser to make another owner's file";
    persist_test::Env env;
    Folder top;
    const std::string folder = top.Sub("shared", 0, kUsers, 0777);
    const gid_t other = 4;   // a group the user is not in
    const OtherUser member{kNobody, kNobody, {kUsers}};
    for (const Road& road : kRoads) {
        SCOPED_TRACE(road.name);
        for (int round = 0; round < 2; ++round) {   // the second save finds the file the first made
            const std::string path = folder + "/" + road.name + ".group";
            if (round == 0) Make(path, OldBytes(road), kDaemon, kUsers, 0664);
            EXPECT_EQ(RunAsUser(member, [&] { return road.write(env, path); }), "saved") << round;
            EXPECT_EQ(OwnershipOf(path), Ownership(kNobody, kUsers, 0664)) << round;
            EXPECT_NE(persist_test::Bytes(path), OldBytes(road)) << round;
        }

        const std::string path = folder + "/" + road.name + ".other";
        Make(path, OldBytes(road), kDaemon, other, 0666);
        EXPECT_EQ(RunAsUser(member, [&] { return road.write(env, path); }),
                  Refusal(road, path, "its group " + GroupName(other) + " cannot be kept: Operation not permitted"));
        EXPECT_EQ(OwnershipOf(path), Ownership(kDaemon, other, 0666));
        EXPECT_EQ(persist_test::Bytes(path), OldBytes(road));
    }
    std::vector<std::string> names = Names(folder);
    names.erase(std::remove(names.begin(), names.end(), "settings.group.lock"), names.end());
    names.erase(std::remove(names.begin(), names.end(), "settings.other.lock"), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"document.group", "document.other", "index.group", "index.other",
                                               "settings.group", "settings.other"}));
}

// The superuser saving a user's file (a group file, mode 640, with the
// set-group-id bit on one of them) leaves it the user's, with its group and
// mode, on every road.
TEST(FileOwners, TheSuperuserSavingAUsersFileLeavesItTheUsers) {
    if (!CanActAsOtherUsers()) GTEST_SKIP() << "the test plays the superuser";
    persist_test::Env env;
    Folder top;
    const std::string folder = top.Sub("home", kNobody, kNobody, 0755);
    for (const Road& road : kRoads) {
        SCOPED_TRACE(road.name);
        for (mode_t mode : {mode_t(0640), mode_t(02660)}) {
            const std::string path = folder + "/" + road.name + ".user";
            Make(path, OldBytes(road), kNobody, kUsers, mode);
            EXPECT_EQ(road.write(env, path), "saved");
            EXPECT_EQ(OwnershipOf(path), Ownership(kNobody, kUsers, mode));
            EXPECT_NE(persist_test::Bytes(path), OldBytes(road));
        }
    }
}

// A file with a write permission bit for its owner only is read-only for
// everyone else; its owner writes it, keeping the mode.
TEST(FileOwners, WritePermissionIsJudgedForTheUserWhoWrites) {
    if (!CanActAsOtherUsers()) GTEST_SKIP() << "needs the superuser to make another owner's file";
    Folder top;
    const std::string folder = top.Sub("f", kNobody, kNobody, 0777);
    const std::string path = folder + "/words.mrm";
    Make(path, "old", kDaemon, kUsers, 0644);
    struct Case {
        OtherUser user;
        bool readOnly;
    };
    const Case cases[] = {
        {{kNobody, kNobody, {}}, true},
        {{kNobody, kNobody, {kUsers}}, true},   // a member of its group
        {{kDaemon, kUsers, {}}, false},          // its owner
    };
    for (const Case& c : cases) {
        const std::string report = RunAsUser(c.user, [&] {
            const bool refused = !WriteFileReplacing(path, "new", 3);
            return std::string(IsReadOnlyFile(path) ? "read-only" : "writable") + " " +
                   (CannotSaveUnderName(path) ? "other name" : "same name") + " " +
                   (refused ? LastFileError() : "written");
        });
        EXPECT_EQ(report, c.readOnly ? "read-only other name " + std::string(kReadOnlyReason)
                                     : "writable same name written")
            << c.user.uid;
    }
    EXPECT_EQ(persist_test::Bytes(path), "new");
    EXPECT_EQ(OwnershipOf(path), Ownership(kDaemon, kUsers, 0644));
}
