#pragma once
// One game at a time on a save folder. Two copies on one folder would each
// write their whole record at every save, and the one that closes last would
// put its older progress over the other's.
//
// An advisory lock (flock) on the folder itself, held while the object lives.
// Locking the folder needs no file in it, so a folder that takes no new files
// (read-only, immutable, on a read-only mount) is locked all the same, and no
// deleted file can let a second copy in. The kernel drops the lock when the
// process ends in any way, so a killed game never blocks the next start.
// Taken before any store file is opened. Only where the folder cannot be
// locked (no read access to it; NFS) is a file "well.lock" in it locked instead,
// as earlier versions always did.
#include <string>

namespace plat {

class StoreFolderLock {
public:
    /** Makes the folder if needed and tries the lock once, without waiting. */
    explicit StoreFolderLock(const std::string& dir);
    ~StoreFolderLock();
    StoreFolderLock(const StoreFolderLock&) = delete;
    StoreFolderLock& operator=(const StoreFolderLock&) = delete;

    /** Another game (another process, or another lock object here) holds the folder. */
    bool heldElsewhere() const { return m_heldElsewhere; }
    /** This object holds the folder. */
    bool held() const { return m_fd >= 0; }
    /** Why the lock could not be taken when the folder is not held elsewhere (an unusable folder, a file system without locks); empty otherwise. */
    const std::string& problem() const { return m_problem; }
    const std::string& dir() const { return m_dir; }

    /** Locked in the folder's place only where the folder itself cannot be. */
    static const char* fallbackFileName() { return "well.lock"; }

private:
    std::string m_dir;
    int m_fd = -1;
    bool m_heldElsewhere = false;
    std::string m_problem;
};

} // namespace plat
