// A disk that takes no more writes, made by a SQLite VFS that passes
// everything to the system's one but, while `full` is set, refuses writes and
// the growth of the shared-memory file a WAL database needs to be read; and a
// nearly full one, where `room` bytes are left for files to grow into.
// The game's save must still load, every failing save must say false (and be
// traced once), and a later save must land once there is room again.
#include "platform/store/PersistentStore.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using testsupport::TempDir;
using plat::StoreDirectory;

namespace {

bool full = false;
// Bytes the files may still grow by; negative: no limit. Shrinking a file gives them back.
sqlite3_int64 room = -1;
// Main database files open only for reading (a file the game may not write).
bool readOnlyFiles = false;
sqlite3_vfs* systemVfs = nullptr;
sqlite3_vfs fullDiskVfs;
sqlite3_io_methods wrappedIo;

struct WrappedFile {
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<WrappedFile*>(f)->real; }

int wClose(sqlite3_file* f)
{
    int rc = real(f)->pMethods->xClose(real(f));
    sqlite3_free(real(f));
    return rc;
}
int wRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return real(f)->pMethods->xRead(real(f), b, n, o); }
sqlite3_int64 sizeOf(sqlite3_file* f)
{
    sqlite3_int64 n = 0;
    real(f)->pMethods->xFileSize(real(f), &n);
    return n;
}
int wWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o)
{
    if (full)
        return SQLITE_FULL;
    if (room >= 0) {
        sqlite3_int64 growth = std::max<sqlite3_int64>(0, o + n - sizeOf(f));
        if (growth > room)
            return SQLITE_FULL;
        room -= growth;
    }
    return real(f)->pMethods->xWrite(real(f), b, n, o);
}
int wTruncate(sqlite3_file* f, sqlite3_int64 n)
{
    if (full)
        return SQLITE_FULL;
    sqlite3_int64 was = sizeOf(f);
    int rc = real(f)->pMethods->xTruncate(real(f), n);
    if (rc == SQLITE_OK && room >= 0 && n < was)
        room += was - n;
    return rc;
}
int wSync(sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); }
int wFileSize(sqlite3_file* f, sqlite3_int64* n) { return real(f)->pMethods->xFileSize(real(f), n); }
int wLock(sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); }
int wUnlock(sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); }
int wCheckReserved(sqlite3_file* f, int* r) { return real(f)->pMethods->xCheckReservedLock(real(f), r); }
int wFileControl(sqlite3_file* f, int op, void* a) { return real(f)->pMethods->xFileControl(real(f), op, a); }
int wSectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int wDeviceChar(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int wShmMap(sqlite3_file* f, int pg, int sz, int ext, void volatile** pp)
{
    if (full && ext) {
        *pp = nullptr;
        return SQLITE_IOERR_SHMSIZE; // what the system's VFS says when it cannot grow the file
    }
    return real(f)->pMethods->xShmMap(real(f), pg, sz, ext, pp);
}
int wShmLock(sqlite3_file* f, int o, int n, int fl) { return real(f)->pMethods->xShmLock(real(f), o, n, fl); }
void wShmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int wShmUnmap(sqlite3_file* f, int del) { return real(f)->pMethods->xShmUnmap(real(f), del); }
int wFetch(sqlite3_file* f, sqlite3_int64 o, int n, void** pp) { return real(f)->pMethods->xFetch(real(f), o, n, pp); }
int wUnfetch(sqlite3_file* f, sqlite3_int64 o, void* p) { return real(f)->pMethods->xUnfetch(real(f), o, p); }

int wDelete(sqlite3_vfs*, const char* name, int syncDir)
{
    std::error_code ec;
    auto was = fs::file_size(name, ec);
    int rc = systemVfs->xDelete(systemVfs, name, syncDir);
    if (rc == SQLITE_OK && room >= 0 && !ec)
        room += static_cast<sqlite3_int64>(was);
    return rc;
}

int wOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags)
{
    auto* w = reinterpret_cast<WrappedFile*>(f);
    w->base.pMethods = nullptr;
    if (readOnlyFiles && (flags & SQLITE_OPEN_MAIN_DB) && (flags & SQLITE_OPEN_READWRITE))
        return SQLITE_CANTOPEN;
    w->real = static_cast<sqlite3_file*>(sqlite3_malloc(systemVfs->szOsFile));
    std::memset(w->real, 0, size_t(systemVfs->szOsFile));
    int rc = systemVfs->xOpen(systemVfs, name, w->real, flags, outFlags);
    if (w->real->pMethods) {
        wrappedIo = *w->real->pMethods;
        wrappedIo.xClose = wClose;
        wrappedIo.xRead = wRead;
        wrappedIo.xWrite = wWrite;
        wrappedIo.xTruncate = wTruncate;
        wrappedIo.xSync = wSync;
        wrappedIo.xFileSize = wFileSize;
        wrappedIo.xLock = wLock;
        wrappedIo.xUnlock = wUnlock;
        wrappedIo.xCheckReservedLock = wCheckReserved;
        wrappedIo.xFileControl = wFileControl;
        wrappedIo.xSectorSize = wSectorSize;
        wrappedIo.xDeviceCharacteristics = wDeviceChar;
        if (wrappedIo.iVersion >= 2) {
            wrappedIo.xShmMap = wShmMap;
            wrappedIo.xShmLock = wShmLock;
            wrappedIo.xShmBarrier = wShmBarrier;
            wrappedIo.xShmUnmap = wShmUnmap;
        }
        if (wrappedIo.iVersion >= 3) {
            wrappedIo.xFetch = wFetch;
            wrappedIo.xUnfetch = wUnfetch;
        }
        w->base.pMethods = &wrappedIo;
    } else {
        sqlite3_free(w->real);
        w->real = nullptr;
    }
    return rc;
}

/** Makes the refusing VFS SQLite's default while it lives. */
struct FullDisk {
    FullDisk()
    {
        systemVfs = sqlite3_vfs_find(nullptr);
        fullDiskVfs = *systemVfs;
        fullDiskVfs.zName = "full-disk";
        fullDiskVfs.szOsFile = sizeof(WrappedFile);
        fullDiskVfs.xOpen = wOpen;
        fullDiskVfs.xDelete = wDelete;
        fullDiskVfs.pNext = nullptr;
        sqlite3_vfs_register(&fullDiskVfs, 1);
    }
    ~FullDisk()
    {
        full = false;
        room = -1;
        readOnlyFiles = false;
        sqlite3_vfs_unregister(&fullDiskVfs);
        sqlite3_vfs_register(systemVfs, 1);
    }
};

size_t count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

} // namespace

TEST(StoreFullDisk, TheSaveLoadsFailingSavesSayFalseOnceTracedAndALaterSaveLands)
{
    FullDisk disk;
    TempDir dir;
    {
        auto s = StoreDirectory(dir.path.string()).open("omu");
        s->set("step", 5);
        s->set("stocks", plat::StoreValue::ints({1, 2, 3}));
        ASSERT_TRUE(s->flush());
    }

    full = true;
    testing::internal::CaptureStderr();
    auto s = StoreDirectory(dir.path.string()).open("omu");
    EXPECT_EQ(s->getInt("step"), 5) << "the save on disk is the game, not a fresh one";
    EXPECT_EQ(s->getInts("stocks"), (std::vector<int>{1, 2, 3}));
    s->set("step", 6);
    bool first = s->flush(), second = s->flush(), third = s->flush();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    EXPECT_FALSE(third);
    EXPECT_EQ(count(err, "not saved"), 1u) << err;
    EXPECT_EQ(StoreDirectory(dir.path.string()).open("omu")->getInt("step"), 5) << "the file keeps the last good save";

    full = false;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(s->flush()) << "retried at the next save";
    testing::internal::GetCapturedStderr();
    s.reset();
    EXPECT_EQ(StoreDirectory(dir.path.string()).open("omu")->getInt("step"), 6);
}

TEST(StoreFullDisk, ANewStoreOnAFullDiskSavesOnceThereIsRoom)
{
    // A zero-byte file is what a first start killed before its first write leaves.
    for (bool zeroByteFile : {false, true}) {
        SCOPED_TRACE(zeroByteFile ? "a zero-byte file" : "no file");
        FullDisk disk;
        TempDir dir;
        if (zeroByteFile)
            fclose(fopen((dir.path / "omu.db").c_str(), "w"));
        full = true;
        testing::internal::CaptureStderr();
        auto s = StoreDirectory(dir.path.string()).open("omu");
        s->set("ini", 1);
        EXPECT_FALSE(s->flush());
        EXPECT_FALSE(fs::exists(dir.path / "omu.db")) << "no empty file is left to be taken for damage";
        full = false;
        EXPECT_TRUE(s->flush());
        testing::internal::GetCapturedStderr();
        s.reset();
        EXPECT_EQ(StoreDirectory(dir.path.string()).open("omu")->getInt("ini"), 1);
    }
}

namespace {

// About the size of the game's record: each save puts some 12 KB into the log.
void fillGameSizedRecord(plat::PersistentStore& s, int n)
{
    s.set("n", n);
    for (int k = 0; k < 30; ++k)
        s.set("array" + std::to_string(k), plat::StoreValue::ints(std::vector<int>(30, 1000 + (n + k) % 9000)));
}

std::uintmax_t logSize(const fs::path& dir)
{
    std::error_code ec;
    auto n = fs::file_size(dir / "omu.db-wal", ec);
    return ec ? 0 : n;
}

} // namespace

TEST(StoreFullDisk, OnANearlyFullDiskTheLogStaysSmallAndEverySaveLands)
{
    FullDisk disk;
    TempDir dir;
    auto s = StoreDirectory(dir.path.string()).open("omu");
    fillGameSizedRecord(*s, 0);
    ASSERT_TRUE(s->flush());

    room = 200 * 1024;
    std::uintmax_t largestLog = 0;
    for (int n = 1; n <= 300; ++n) {
        fillGameSizedRecord(*s, n);
        ASSERT_TRUE(s->flush()) << "save " << n << " with " << room << " bytes left and a log of " << logSize(dir.path);
        largestLog = std::max(largestLog, logSize(dir.path));
    }
    EXPECT_LT(largestLog, 100u * 1024) << "the log is folded back while the game plays";

    room = -1;
    s.reset();
    EXPECT_EQ(StoreDirectory(dir.path.string()).open("omu")->getInt("n"), 300);
}

TEST(StoreFullDisk, ASaveRefusedForRoomFoldsTheLogAndTriesAgainOnce)
{
    FullDisk disk;
    TempDir dir;
    {
        auto s = StoreDirectory(dir.path.string()).open("omu");
        fillGameSizedRecord(*s, 0);
        ASSERT_TRUE(s->flush());
    }
    auto s = StoreDirectory(dir.path.string()).open("omu");
    fillGameSizedRecord(*s, 1);
    ASSERT_TRUE(s->flush());
    ASSERT_GT(logSize(dir.path), 0u) << "the log holds the last save";

    // Not a byte left for the log to grow by: only what it holds can make room.
    room = 0;
    fillGameSizedRecord(*s, 2);
    testing::internal::CaptureStderr();
    bool saved = s->flush();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(saved) << err;
    EXPECT_EQ(err.find("not saved"), std::string::npos) << err;

    room = -1;
    s.reset();
    EXPECT_EQ(StoreDirectory(dir.path.string()).open("omu")->getInt("n"), 2);
}

// A game killed after a save leaves its newest record only in the log; with
// the log's shared index gone and a full disk the next start must not bring
// back the older record, and never write it over the newer one.
TEST(StoreFullDisk, AfterAKillTheNewestSaveInTheLogIsLoadedOrAtLeastNeverWrittenOver)
{
    struct Case {
        const char* name;
        bool readOnlyFile;
        int stockLoaded;   // what the run shows
        bool exitSaveLands;
    };
    const Case cases[] = {
        {"the disk is full", false, 1, true},
        // Nothing can read the log then: the older record may be shown but must not be saved.
        {"the disk is full and the file opens only for reading", true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FullDisk disk;
        TempDir dir;
        {
            auto s = StoreDirectory(dir.path.string()).open("omu");
            s->set("stock", 0);
            s->set("total", 9);
            ASSERT_TRUE(s->flush());
        }
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            auto s = StoreDirectory(dir.path.string()).open("omu");
            s->set("stock", 1);
            s->set("total", 10);
            if (s->flush())
                raise(SIGKILL);
            _exit(3);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the game saved, then was killed";
        ASSERT_GT(logSize(dir.path), 0u);
        fs::remove(dir.path / "omu.db-shm");

        full = true;
        readOnlyFiles = c.readOnlyFile;
        testing::internal::CaptureStderr();
        auto s = StoreDirectory(dir.path.string()).open("omu");
        EXPECT_EQ(s->getInt("stock"), c.stockLoaded);
        s->set("lastAppData", 100);
        EXPECT_FALSE(s->flush());
        // Room again before the game exits.
        full = false;
        readOnlyFiles = false;
        EXPECT_EQ(s->flush(), c.exitSaveLands);
        s.reset();
        std::string err = testing::internal::GetCapturedStderr();

        auto after = StoreDirectory(dir.path.string()).open("omu");
        EXPECT_EQ(after->getInt("stock"), 1) << err;
        EXPECT_EQ(after->getInt("total"), 10) << err;
    }
}
