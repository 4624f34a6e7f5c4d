/*
 * Runs a test body in a forked child that has dropped to user and group 65534 with no other
 * groups, and returns the bytes the body wrote back through a pipe. The parent reads the pipe to
 * its end and then waits; exit status 2 gives nullopt.
 */
#include "tests/common/asuser.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tavil::test {

namespace {
constexpr uid_t kNobody = 65534;
} // namespace

std::optional<QByteArray> runAsOrdinaryUser(const std::function<QByteArray()>& body)
{
    if (::geteuid() != 0)
        return std::nullopt;
    int fds[2];
    if (::pipe(fds) != 0)
        return std::nullopt;
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return std::nullopt;
    }
    if (pid == 0) {
        ::close(fds[0]);
        // The order matters: once the user is no longer root, setgroups and setresgid would be
        // refused.
        if (::setgroups(0, nullptr) != 0 || ::setresgid(kNobody, kNobody, kNobody) != 0
            || ::setresuid(kNobody, kNobody, kNobody) != 0)
            ::_exit(2);
        const QByteArray out = body();
        for (qsizetype done = 0; done < out.size();) {
            const ssize_t n = ::write(fds[1], out.constData() + done, size_t(out.size() - done));
            if (n <= 0)
                ::_exit(3);
            done += n;
        }
        // No destructors of the parent's objects in the child.
        ::_exit(0);
    }
    ::close(fds[1]);
    QByteArray got;
    char buf[4096];
    // The read only ends because the parent closed its write end; otherwise read would never
    // return 0.
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
        got.append(buf, n);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 2)
        return std::nullopt; // the user could not be changed
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return QByteArray("the child failed, status ") + QByteArray::number(status); // fails any comparison
    return got;
}

} // namespace tavil::test
