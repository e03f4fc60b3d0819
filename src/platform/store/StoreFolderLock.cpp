#include "platform/store/StoreFolderLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <unistd.h>

namespace plat {

namespace fs = std::filesystem;

StoreFolderLock::StoreFolderLock(const std::string& dir) : m_dir(dir)
{
    std::error_code ec;
    fs::create_directories(m_dir, ec);
    std::string path = (fs::path(m_dir) / fileName()).string();
    // Close-on-exec: a browser the game opens must not keep the folder locked after it.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        m_problem = path + ": " + std::strerror(errno);
        return;
    }
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK)
            m_heldElsewhere = true;
        else
            m_problem = path + ": " + std::strerror(err);
        return;
    }
    m_fd = fd;
}

StoreFolderLock::~StoreFolderLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

} // namespace plat
