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
    // Read access to the folder is all it takes. Close-on-exec: a browser the
    // game opens must not keep the folder locked after it.
    int fd = ::open(m_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        m_problem = m_dir + ": " + std::strerror(errno);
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
            m_problem = m_dir + ": " + std::strerror(err);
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
