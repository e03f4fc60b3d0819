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

/** 0 when the lock is taken, else the errno of the failed attempt. */
int lockOnce(int fd)
{
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    return rc == 0 ? 0 : errno;
}

} // namespace

StoreFolderLock::StoreFolderLock(const std::string& dir) : m_dir(dir)
{
    std::error_code ec;
    fs::create_directories(m_dir, ec);
    // Read access to the folder is all it takes. Close-on-exec: a browser the
    // game opens must not keep the folder locked after it.
    int fd = ::open(m_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int err = fd < 0 ? errno : lockOnce(fd);
    if (err == 0) {
        m_fd = fd;
        return;
    }
    if (fd >= 0)
        ::close(fd);
    if (err == EWOULDBLOCK) {
        m_heldElsewhere = true;
        return;
    }
    // A folder without read access, or one on NFS (which takes an exclusive
    // flock only on a descriptor open for writing): the file beside the saves,
    // as earlier versions locked. Every copy on that folder fails the same way
    // and so meets on the same file.
    std::string path = (fs::path(m_dir) / fallbackFileName()).string();
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    int fileErr = fd < 0 ? errno : lockOnce(fd);
    if (fileErr == 0) {
        m_fd = fd;
        return;
    }
    if (fd >= 0)
        ::close(fd);
    if (fileErr == EWOULDBLOCK)
        m_heldElsewhere = true;
    else
        m_problem = m_dir + ": " + std::strerror(err) + "; " + path + ": " + std::strerror(fileErr);
}

StoreFolderLock::~StoreFolderLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

} // namespace plat
