#include "platform/store/StoreFolderLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <unistd.h>

namespace plat {

namespace fs = std::filesystem;

namespace {

/**
 * Opens path with flags and takes the lock without waiting: 0 with the open
 * descriptor in fd, else the errno of the open or the lock (fd then -1).
 */
int openLocked(const std::string& path, int flags, int& fd)
{
    // Close-on-exec: a browser the game opens must not keep the folder locked after it.
    fd = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
    if (fd < 0)
        return errno;
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0)
        return 0;
    int err = errno;
    ::close(fd);
    fd = -1;
    return err;
}

} // namespace

StoreFolderLock::StoreFolderLock(const std::string& dir) : m_dir(dir)
{
    std::error_code ec;
    fs::create_directories(m_dir, ec);
    // Read access to the folder is all it takes.
    int err = openLocked(m_dir, O_RDONLY | O_DIRECTORY, m_fd);
    if (err == 0)
        return;
    if (err == EWOULDBLOCK) {
        m_heldElsewhere = true;
        return;
    }
    // A folder without read access, or one on NFS (which takes an exclusive
    // flock only on a descriptor open for writing): the file beside the saves,
    // as earlier versions locked. Every copy on that folder fails the same way
    // and so meets on the same file.
    std::string path = (fs::path(m_dir) / fallbackFileName()).string();
    int fileErr = openLocked(path, O_RDWR | O_CREAT, m_fd);
    if (fileErr == EWOULDBLOCK)
        m_heldElsewhere = true;
    else if (fileErr != 0)
        m_problem = m_dir + ": " + std::strerror(err) + "; " + path + ": " + std::strerror(fileErr);
}

StoreFolderLock::~StoreFolderLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

} // namespace plat
