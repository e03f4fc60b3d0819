/*
 * Hands web addresses to an external program, or only records them, after both openers apply the
 * same check on the address's form. The program runs as a child process that is not waited for;
 * finished children are collected at the next open and on destruction. Callers reach an opener
 * through one process-wide pointer, which falls back to a system opener while it is null.
 */
#include "platform/net/Browser.h"

#include "platform/core/Error.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace plat {

bool isWebUrl(std::string_view url)
{
    // Only the address is lowered to small letters, so the prefix must be given in them.
    auto startsNoCase = [&](std::string_view prefix) {
        if (url.size() < prefix.size()) return false;
        for (size_t i = 0; i < prefix.size(); ++i) {
            char c = url[i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != prefix[i]) return false;
        }
        return true;
    };
    size_t rest;
    if (startsNoCase("http://")) rest = 7;
    else if (startsNoCase("https://")) rest = 8;
    else return false;
    if (url.size() == rest || url[rest] == '/') return false; // no host
    // Read as unsigned, so bytes from 0x80 up are not taken for negative values below 0x20.
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7F) return false;
    return true;
}

SystemBrowser::~SystemBrowser() { reap(); }

void SystemBrowser::reap()
{
    // Without waiting: a browser still starting is left to finish on its own.
    std::vector<pid_t> still;
    for (pid_t p : m_children) {
        int status;
        // Zero means still running. A collected child, or one waitpid reports an error for, leaves
        // the list.
        if (waitpid(p, &status, WNOHANG) == 0) still.push_back(p);
    }
    m_children.swap(still);
}

bool SystemBrowser::open(const std::string& url)
{
    reap();
    if (!isWebUrl(url)) {
        trace("browser: refused to open a non-web address: " + url.substr(0, 200));
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // argv needs writable char pointers, hence the local copies, which must live until the spawn
    // call returns.
    std::string program = m_program;
    std::string arg = url;
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    // The error comes back as the return value, so strerror is given rc and not errno.
    int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        trace("browser: cannot start " + m_program + ": " + std::strerror(rc));
        return false;
    }
    m_children.push_back(pid);
    return true;
}

bool RecordingBrowser::open(const std::string& url)
{
    if (!isWebUrl(url)) {
        refused.push_back(url);
        return false;
    }
    opened.push_back(url);
    return true;
}

namespace {
// Not owned: an opener set here must outlive its use, and setting null brings back the system one.
BrowserOpener* g_browser = nullptr;
}

BrowserOpener& browser()
{
    static SystemBrowser system;
    return g_browser ? *g_browser : system;
}

void setBrowser(BrowserOpener* opener) { g_browser = opener; }

} // namespace plat
