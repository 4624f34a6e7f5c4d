/*
 * Forks a child that switches user, group and groups to kOtherUid, runs body and exits with its
 * result held to 0..254; negative results become 254. Exit code 255 marks a failed switch, which
 * the parent reports as -1.
 */
#include "tests/common/otheruser.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tavil::test {

int runAsOtherUser(const std::function<int()>& body)
{
    if (::geteuid() != 0)
        return -1;
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setresgid(kOtherUid, kOtherUid, kOtherUid) != 0
            || ::setresuid(kOtherUid, kOtherUid, kOtherUid) != 0)
            ::_exit(255);
        const int result = body();
        ::_exit(result < 0 || result > 254 ? 254 : result);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 255)
        return -1;
    return WEXITSTATUS(status);
}

} // namespace tavil::test
