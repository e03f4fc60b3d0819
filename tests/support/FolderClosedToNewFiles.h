#pragma once
// Closes a folder to new files while the object lives, as a save folder made
// read-only after its files were written: the files already in it stay
// writable. Write permission is taken away first; root, whom permissions do
// not stop, is stopped by the immutable attribute as well. Whether the folder
// really refuses is tried by making a file in it.
#include <filesystem>
#include <string>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

class FolderClosedToNewFiles {
public:
    explicit FolderClosedToNewFiles(std::filesystem::path dir) : m_dir(std::move(dir))
    {
        struct stat st {};
        if (::stat(m_dir.c_str(), &st) != 0) {
            m_why = m_dir.string() + ": " + std::strerror(errno);
            return;
        }
        m_mode = st.st_mode & 07777;
        m_chmodded = ::chmod(m_dir.c_str(), m_mode & ~0222) == 0;
        if (takesANewFile()) {
            m_immutable = setImmutable(true);
            if (!m_immutable)
                m_why = "the folder takes new files without write permission (root) and cannot be made immutable (" +
                        m_why + "; needs CAP_LINUX_IMMUTABLE and a file system with the attribute)";
        }
        m_refuses = !takesANewFile();
        if (!m_refuses && m_why.empty())
            m_why = "a file can still be made in the folder";
    }
    ~FolderClosedToNewFiles()
    {
        if (m_immutable)
            setImmutable(false);
        if (m_chmodded)
            ::chmod(m_dir.c_str(), m_mode);
    }
    FolderClosedToNewFiles(const FolderClosedToNewFiles&) = delete;
    FolderClosedToNewFiles& operator=(const FolderClosedToNewFiles&) = delete;

    /** No file can be made in the folder now. */
    bool refuses() const { return m_refuses; }
    /** Why the folder could not be closed, when it was not. */
    const std::string& why() const { return m_why; }

private:
    bool takesANewFile() const
    {
        std::filesystem::path probe = m_dir / ".new-file-probe";
        int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        ::close(fd);
        ::unlink(probe.c_str());
        return true;
    }

    bool setImmutable(bool on)
    {
        int fd = ::open(m_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            m_why = std::strerror(errno);
            return false;
        }
        int flags = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (ok) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        if (!ok)
            m_why = std::strerror(errno);
        ::close(fd);
        return ok;
    }

    std::filesystem::path m_dir;
    mode_t m_mode = 0;
    bool m_chmodded = false;
    bool m_immutable = false;
    bool m_refuses = false;
    std::string m_why;
};

} // namespace testsupport
