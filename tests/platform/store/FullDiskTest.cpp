// A disk that takes no more writes, made by SQLite VFSes that pass everything
// to the system's ones but, while `full` is set, refuse writes and the growth
// of the shared-memory file a WAL database may use; and a nearly full one,
// where the folder's files may grow by the room left (leaveRoom) and no more.
// That room counts every file in the folder (the store file, its log, a
// shared index, a journal), and a write or an index that does not fit fills
// what it can before it fails, as a real disk does.
// The game's save must still load, every failing save must say false (and be
// traced once), and a later save must land once there is room again.
#include "platform/store/PersistentStore.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using testsupport::TempDir;
using plat::StoreDirectory;

namespace {

bool full = false;
// Main database files open only for reading (a read-only mount, a file the game
// may not write): the system's VFS then opens them read-only and says so.
bool readOnlyFiles = false;
// Logs that cannot be opened at all (a read error on the log).
bool unreadableLogs = false;

// The nearly full disk: the folder's files may hold `capacity` bytes; negative: no limit.
fs::path diskDir;
sqlite3_int64 capacity = -1;

sqlite3_int64 usedBytes()
{
    sqlite3_int64 n = 0;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(diskDir, ec))
        if (e.is_regular_file(ec))
            n += static_cast<sqlite3_int64>(e.file_size(ec));
    return n;
}

/** Bytes the folder's files may still grow by; negative: no limit. */
sqlite3_int64 roomLeft() { return capacity < 0 ? -1 : std::max<sqlite3_int64>(0, capacity - usedBytes()); }

void leaveRoom(const fs::path& dir, sqlite3_int64 bytes)
{
    diskDir = dir;
    capacity = 0;
    capacity = usedBytes() + bytes;
}

void noLimit() { capacity = -1; }

sqlite3_vfs* systemVfs = nullptr;
sqlite3_vfs* systemNoLockVfs = nullptr;
sqlite3_vfs fullDiskVfs;
sqlite3_vfs fullDiskNoLockVfs;

struct WrappedFile {
    sqlite3_file base;
    sqlite3_file* real;
    const char* name; // SQLite keeps a main file's name for as long as the file is open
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
    sqlite3_int64 left = roomLeft();
    if (left >= 0) {
        sqlite3_int64 size = sizeOf(f);
        if (o + n - size > left) {
            // What fits is written, then the write fails.
            sqlite3_int64 fits = std::min<sqlite3_int64>(n, size + left - o);
            if (fits > 0)
                real(f)->pMethods->xWrite(real(f), b, static_cast<int>(fits), o);
            return SQLITE_FULL;
        }
    }
    return real(f)->pMethods->xWrite(real(f), b, n, o);
}
int wTruncate(sqlite3_file* f, sqlite3_int64 n)
{
    if (full)
        return SQLITE_FULL;
    sqlite3_int64 left = roomLeft();
    if (left >= 0 && n - sizeOf(f) > left)
        return SQLITE_FULL;
    return real(f)->pMethods->xTruncate(real(f), n);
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
    sqlite3_int64 left = roomLeft();
    if (ext && left >= 0) {
        std::string shm = std::string(reinterpret_cast<WrappedFile*>(f)->name) + "-shm";
        std::error_code ec;
        auto had = fs::file_size(shm, ec);
        sqlite3_int64 have = ec ? 0 : static_cast<sqlite3_int64>(had);
        sqlite3_int64 want = sqlite3_int64(pg + 1) * sz;
        if (want - have > left) {
            // The system's VFS grows the file a 4 KB page at a time and leaves what it grew.
            if (int fd = ::open(shm.c_str(), O_RDWR | O_CREAT, 0644); fd >= 0) {
                (void)!::ftruncate(fd, std::max(have, (have + left) / 4096 * 4096));
                ::close(fd);
            }
            *pp = nullptr;
            return SQLITE_IOERR_SHMSIZE;
        }
    }
    return real(f)->pMethods->xShmMap(real(f), pg, sz, ext, pp);
}
int wShmLock(sqlite3_file* f, int o, int n, int fl) { return real(f)->pMethods->xShmLock(real(f), o, n, fl); }
void wShmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int wShmUnmap(sqlite3_file* f, int del) { return real(f)->pMethods->xShmUnmap(real(f), del); }
int wFetch(sqlite3_file* f, sqlite3_int64 o, int n, void** pp) { return real(f)->pMethods->xFetch(real(f), o, n, pp); }
int wUnfetch(sqlite3_file* f, sqlite3_int64 o, void* p) { return real(f)->pMethods->xUnfetch(real(f), o, p); }

/** The methods of a wrapped file: each forwards to the real file's own; what the real one lacks stays missing. */
const sqlite3_io_methods* wrapperOf(const sqlite3_io_methods* system)
{
    static std::map<const sqlite3_io_methods*, sqlite3_io_methods> made;
    auto [it, fresh] = made.try_emplace(system, *system);
    sqlite3_io_methods& io = it->second;
    if (fresh) {
        io.xClose = wClose;
        io.xRead = wRead;
        io.xWrite = wWrite;
        io.xTruncate = wTruncate;
        io.xSync = wSync;
        io.xFileSize = wFileSize;
        io.xLock = wLock;
        io.xUnlock = wUnlock;
        io.xCheckReservedLock = wCheckReserved;
        io.xFileControl = wFileControl;
        io.xSectorSize = wSectorSize;
        io.xDeviceCharacteristics = wDeviceChar;
        if (io.iVersion >= 2 && system->xShmMap) {
            io.xShmMap = wShmMap;
            io.xShmLock = wShmLock;
            io.xShmBarrier = wShmBarrier;
            io.xShmUnmap = wShmUnmap;
        }
        if (io.iVersion >= 3 && system->xFetch) {
            io.xFetch = wFetch;
            io.xUnfetch = wUnfetch;
        }
    }
    return &io;
}

sqlite3_vfs* realVfs(sqlite3_vfs* vfs) { return static_cast<sqlite3_vfs*>(vfs->pAppData); }

int wDelete(sqlite3_vfs* vfs, const char* name, int syncDir) { return realVfs(vfs)->xDelete(realVfs(vfs), name, syncDir); }

int wOpen(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags)
{
    auto* w = reinterpret_cast<WrappedFile*>(f);
    w->base.pMethods = nullptr;
    if (readOnlyFiles && (flags & SQLITE_OPEN_MAIN_DB) && (flags & SQLITE_OPEN_READWRITE)) {
        if (!fs::exists(name))
            return SQLITE_CANTOPEN;
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    if (unreadableLogs && (flags & SQLITE_OPEN_WAL))
        return SQLITE_CANTOPEN;
    sqlite3_vfs* system = realVfs(vfs);
    w->real = static_cast<sqlite3_file*>(sqlite3_malloc(system->szOsFile));
    w->name = name;
    std::memset(w->real, 0, size_t(system->szOsFile));
    int rc = system->xOpen(system, name, w->real, flags, outFlags);
    if (w->real->pMethods) {
        w->base.pMethods = wrapperOf(w->real->pMethods);
    } else {
        sqlite3_free(w->real);
        w->real = nullptr;
    }
    return rc;
}

/** Makes the refusing VFSes SQLite's own while it lives: the default one, and the one without locks. */
struct FullDisk {
    FullDisk()
    {
        systemVfs = sqlite3_vfs_find(nullptr);
        systemNoLockVfs = sqlite3_vfs_find("unix-none");
        wrap(fullDiskVfs, systemVfs, "full-disk");
        sqlite3_vfs_register(&fullDiskVfs, 1);
        if (systemNoLockVfs) {
            // Under the system's name: found before the system's own, which follows the default in the list.
            wrap(fullDiskNoLockVfs, systemNoLockVfs, "unix-none");
            sqlite3_vfs_register(&fullDiskNoLockVfs, 0);
        }
    }
    ~FullDisk()
    {
        full = false;
        noLimit();
        readOnlyFiles = false;
        unreadableLogs = false;
        if (systemNoLockVfs)
            sqlite3_vfs_unregister(&fullDiskNoLockVfs);
        sqlite3_vfs_unregister(&fullDiskVfs);
        sqlite3_vfs_register(systemVfs, 1);
    }
    static void wrap(sqlite3_vfs& vfs, sqlite3_vfs* system, const char* name)
    {
        vfs = *system;
        vfs.zName = name;
        vfs.pAppData = system;
        vfs.szOsFile = sizeof(WrappedFile);
        vfs.xOpen = wOpen;
        vfs.xDelete = wDelete;
        vfs.pNext = nullptr;
    }
};

size_t count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    // Moves on by one character after a hit, so overlapping matches count too.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

} // namespace

TEST(StoreFullDisk, TheSaveLoadsFailingSavesSayFalseOnceTracedAndALaterSaveLands)
{
    // Declared first so that it is destroyed last: the stores close their files and the directory
    // is removed before the VFS is unregistered.
    FullDisk disk;
    TempDir dir;
    {
        // The scope closes this store, so the open below starts afresh from the files while the
        // disk is full.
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
    // All three run inside the capture, so the count below covers every failure and shows that the
    // second and third add no trace.
    bool first = s->flush(), second = s->flush(), third = s->flush();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    EXPECT_FALSE(third);
    EXPECT_EQ(count(err, "not saved"), 1u) << err;
    // A second store reads the file while s still holds the unsaved 6, which shows that the failed
    // flushes left nothing behind.
    EXPECT_EQ(StoreDirectory(dir.path.string()).open("omu")->getInt("step"), 5) << "the file keeps the last good save";

    full = false;
    testing::internal::CaptureStderr();
    // Nothing is set again before this flush: the 6 from the failed saves must still be pending in
    // memory.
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

/** The game's two stores, each saved once and closed, as a run before this one leaves them. */
bool saveGameAndPushStores(const StoreDirectory& stores)
{
    auto game = stores.open("omu");
    fillGameSizedRecord(*game, 0);
    auto push = stores.open("push");
    push->set("deviceToken", std::string(64, 'a'));
    return game->flush() && push->flush();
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

    leaveRoom(dir.path, 200 * 1024);
    std::uintmax_t largestLog = 0;
    for (int n = 1; n <= 300; ++n) {
        fillGameSizedRecord(*s, n);
        ASSERT_TRUE(s->flush()) << "save " << n << " with " << roomLeft() << " bytes left and a log of " << logSize(dir.path);
        largestLog = std::max(largestLog, logSize(dir.path));
    }
    EXPECT_LT(largestLog, 100u * 1024) << "the log is folded back while the game plays";

    noLimit();
    s.reset();
    EXPECT_EQ(StoreDirectory(dir.path.string()).open("omu")->getInt("n"), 300);
}

// The game keeps two stores in its folder (its record, and the push token). On a
// disk with a few tens of KB left beside their files, a save needs room for its
// log only: no shared index may take the room first, and what a refused write
// grew into must be given back, or the other store's saves fail.
TEST(StoreFullDisk, WithAFewTensOfKilobytesFreeEverySaveOfBothStoresLands)
{
    struct Case {
        const char* name;
        int freeKb;
        int leftoverIndexKb; // an earlier version's index file beside the record, holding room
    };
    const Case cases[] = {
        {"24 KB free", 24, 0},
        {"48 KB free", 48, 0},
        {"64 KB free", 64, 0},
        {"no room free, 24 KB held by an index an earlier version left", 0, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FullDisk disk;
        TempDir dir;
        StoreDirectory stores(dir.path.string());
        ASSERT_TRUE(saveGameAndPushStores(stores));
        if (c.leftoverIndexKb) {
            std::ofstream shm(dir.path / "omu.db-shm", std::ios::binary);
            shm << std::string(c.leftoverIndexKb * 1024, '\0');
        }
        leaveRoom(dir.path, c.freeKb * 1024);

        int refused = 0;
        testing::internal::CaptureStderr();
        {
            auto game = stores.open("omu");
            auto push = stores.open("push");
            for (int n = 1; n <= 60; ++n) {
                fillGameSizedRecord(*game, n);
                refused += !game->flush();
                if (n % 6 == 0) {
                    push->set("deviceToken", std::string(64, char('a' + n / 6)));
                    refused += !push->flush();
                }
            }
        }
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(refused, 0) << err;
        for (auto& e : fs::directory_iterator(dir.path)) {
            std::string file = e.path().filename().string();
            EXPECT_TRUE(file == "omu.db" || file == "push.db") << file << " (" << e.file_size() << " bytes) is left beside the stores";
        }

        noLimit();
        EXPECT_EQ(stores.open("omu")->getInt("n"), 60);
        EXPECT_EQ(stores.open("push")->getText("deviceToken"), std::string(64, 'a' + 10));
    }
}

// A save that cannot fit grows its log into all the room there is before it is
// refused; that log holds nothing saved and must not keep the room from the
// other store.
TEST(StoreFullDisk, ASaveTooBigForTheRoomLeavesTheRoomToTheOtherStore)
{
    FullDisk disk;
    TempDir dir;
    StoreDirectory stores(dir.path.string());
    ASSERT_TRUE(saveGameAndPushStores(stores));
    leaveRoom(dir.path, 24 * 1024);
    auto game = stores.open("omu");
    auto push = stores.open("push");

    for (int k = 0; k < 40; ++k)
        game->set("big" + std::to_string(k), plat::StoreValue::ints(std::vector<int>(300, 100000 + k)));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(game->flush());
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(logSize(dir.path), 0u) << "the refused save's log holds the room";
    push->set("deviceToken", std::string(64, 'b'));
    EXPECT_TRUE(push->flush()) << err;

    for (int k = 0; k < 40; ++k)
        game->remove("big" + std::to_string(k));
    fillGameSizedRecord(*game, 1);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(game->flush());
    testing::internal::GetCapturedStderr();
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
    leaveRoom(dir.path, 0);
    fillGameSizedRecord(*s, 2);
    testing::internal::CaptureStderr();
    bool saved = s->flush();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(saved) << err;
    EXPECT_EQ(err.find("not saved"), std::string::npos) << err;

    noLimit();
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
        bool unreadableLog;
        int stockLoaded;   // what the run shows
        bool exitSaveLands;
    };
    const Case cases[] = {
        {"the disk is full", false, false, 1, true},
        {"the disk is full and the file opens only for reading", true, false, 1, true},
        // Nothing can read the log then: the older record may be shown but must not be saved.
        {"the disk is full, the file opens only for reading and its log cannot be read", true, true, 0, false},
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
        unreadableLogs = c.unreadableLog;
        testing::internal::CaptureStderr();
        auto s = StoreDirectory(dir.path.string()).open("omu");
        EXPECT_EQ(s->getInt("stock"), c.stockLoaded);
        s->set("lastAppData", 100);
        EXPECT_FALSE(s->flush());
        // Room again before the game exits.
        full = false;
        readOnlyFiles = false;
        unreadableLogs = false;
        EXPECT_EQ(s->flush(), c.exitSaveLands);
        s.reset();
        std::string err = testing::internal::GetCapturedStderr();

        if (c.readOnlyFile) {
            EXPECT_NE(err.find("may only be read"), std::string::npos) << "says why it cannot write: " << err;
        }

        auto after = StoreDirectory(dir.path.string()).open("omu");
        EXPECT_EQ(after->getInt("stock"), 1) << err;
        EXPECT_EQ(after->getInt("total"), 10) << err;
    }
}
