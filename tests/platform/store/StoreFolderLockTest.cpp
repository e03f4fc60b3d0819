// One game at a time on a save folder, across real processes: a second taker
// is refused while the first lives (whatever becomes of the folder's files
// meanwhile, and in a folder that takes no new files), and a killed holder
// leaves nothing behind that blocks the next one.
#include "platform/store/StoreFolderLock.h"

#include "support/FolderClosedToNewFiles.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using testsupport::FolderClosedToNewFiles;
using testsupport::TempDir;
using plat::StoreFolderLock;

namespace {

/** A child process that takes the lock, says so through a pipe and waits to be killed. */
pid_t holdInChild(const fs::path& dir)
{
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        close(fds[0]);
        StoreFolderLock lock(dir.string());
        char said = lock.held() ? 'y' : 'n';
        (void)!write(fds[1], &said, 1);
        for (;;) pause();
    }
    close(fds[1]);
    char said = 0;
    bool got = read(fds[0], &said, 1) == 1;
    close(fds[0]);
    if (!got || said != 'y') {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return -1;
    }
    return pid;
}

/**
 * A game in another process holds the folder: a second taker is refused, also
 * after `meanwhile` has been done while the first holds it; once the first is
 * killed the next taker holds the folder.
 */
void expectRefusedUntilTheHolderIsKilled(const fs::path& dir, const std::function<void()>& meanwhile = {})
{
    pid_t first = holdInChild(dir);
    ASSERT_GT(first, 0) << "the first game could not take the lock";
    if (meanwhile)
        meanwhile();
    {
        StoreFolderLock second(dir.string());
        EXPECT_TRUE(second.heldElsewhere());
        EXPECT_FALSE(second.held());
        EXPECT_EQ(second.problem(), "");
    }

    kill(first, SIGKILL);
    waitpid(first, nullptr, 0);
    StoreFolderLock next(dir.string());
    EXPECT_TRUE(next.held()) << "a killed game's lock goes with it";
    EXPECT_FALSE(next.heldElsewhere());
}

} // namespace

TEST(StoreFolderLock, ASecondGameOnTheFolderIsRefusedUntilTheFirstIsKilled)
{
    TempDir dir, other;
    expectRefusedUntilTheHolderIsKilled(dir.path, [&] {
        StoreFolderLock elsewhere(other.path.string());
        EXPECT_TRUE(elsewhere.held()) << "another folder is another save";
    });
}

TEST(StoreFolderLock, AFolderThatTakesNoNewFilesIsLockedAllTheSame)
{
    TempDir dir;
    FolderClosedToNewFiles closed(dir.path);
    if (!closed.refuses())
        GTEST_SKIP() << "cannot close a folder to new files here: " << closed.why();
    expectRefusedUntilTheHolderIsKilled(dir.path);
}

TEST(StoreFolderLock, EmptyingTheFolderUnderTheHolderLetsNoSecondGameIn)
{
    TempDir dir;
    expectRefusedUntilTheHolderIsKilled(dir.path, [&] {
        for (const auto& e : fs::directory_iterator(dir.path))
            fs::remove_all(e.path());
    });
}

TEST(StoreFolderLock, TwoHoldersInOneProcessAreRefusedToo)
{
    TempDir dir;
    auto first = std::make_unique<StoreFolderLock>((dir.path / "new" / "folder").string());
    ASSERT_TRUE(first->held()) << "the folder is made for the lock";
    EXPECT_TRUE(StoreFolderLock((dir.path / "new" / "folder").string()).heldElsewhere());
    first.reset();
    EXPECT_TRUE(StoreFolderLock((dir.path / "new" / "folder").string()).held());
}

TEST(StoreFolderLock, AnUnusableFolderIsAProblemNotAnotherGame)
{
    TempDir dir;
    fs::path file = dir.path / "file";
    { FILE* f = fopen(file.c_str(), "w"); fclose(f); }
    StoreFolderLock lock((file / "sub").string());
    EXPECT_FALSE(lock.held());
    EXPECT_FALSE(lock.heldElsewhere());
    EXPECT_NE(lock.problem(), "");
}
