#pragma once
// Running a step of a test as another user: the rules about files of other
// owners and groups can only be seen by a user who is not the superuser, and
// only the superuser can make such files. The step runs in a forked child
// that takes the user's ids; what it returns comes back as text (the
// child's expectations would not count, so the step reports and the test
// compares).
#include <grp.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

struct OtherUser {
    uid_t uid = 65534;   // nobody
    gid_t gid = 65534;
    std::vector<gid_t> groups;   // its supplementary groups
};

// Whether this process may make files for other owners and become another
// user (the superuser).
inline bool CanActAsOtherUsers() { return ::geteuid() == 0; }

// Runs step as user in a child process; its report, or a text beginning
// with "<child" when the child could not take the user's ids or did not end
// normally.
inline std::string RunAsUser(const OtherUser& user, const std::function<std::string()>& step) {
    int fds[2];
    if (::pipe(fds) != 0) return "<child: no pipe>";
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        std::string report;
        if (::setgroups(user.groups.size(), user.groups.data()) != 0 || ::setgid(user.gid) != 0 ||
            ::setuid(user.uid) != 0)
            report = "<child cannot take the user's ids>";
        else
            report = step();
        for (size_t done = 0; done < report.size();) {
            const ssize_t w = ::write(fds[1], report.data() + done, report.size() - done);
            if (w <= 0) break;
            done += size_t(w);
        }
        std::fflush(nullptr);
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string report;
    char buf[4096];
    for (ssize_t r; (r = ::read(fds[0], buf, sizeof buf)) > 0;) report.append(buf, size_t(r));
    ::close(fds[0]);
    int status = -1;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "<child did not end normally>" + report;
    return report;
}

// Owner, group and mode of a file, as "uid:gid 0644" ("" when it is missing).
inline std::string OwnershipOf(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return "";
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", unsigned(st.st_mode & 07777));
    return std::to_string(st.st_uid) + ":" + std::to_string(st.st_gid) + " " + mode;
}
