#pragma once
// Opening an address in the system browser. Only http and https addresses are
// opened: links come from pages of servers we do not control. The desktop
// opener starts a program (xdg-open) with the address as its one argument,
// never through a shell, so nothing in the address is interpreted.
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace plat {

/** True for "http://host..." or "https://host..." (scheme in any case) without control characters. */
bool isWebUrl(std::string_view url);

class BrowserOpener {
public:
    virtual ~BrowserOpener() = default;
    /** Returns at once; true when the address was handed on. */
    virtual bool open(const std::string& url) = 0;
};

/** Runs program with argv {program, url}; the search follows PATH. */
class SystemBrowser final : public BrowserOpener {
public:
    explicit SystemBrowser(std::string program = "xdg-open") : m_program(std::move(program)) {}
    ~SystemBrowser() override;
    bool open(const std::string& url) override;

private:
    void reap();
    std::string m_program;
    std::vector<pid_t> m_children;
};

/** Records what the game asked to open (tests, headless runs). */
class RecordingBrowser final : public BrowserOpener {
public:
    bool open(const std::string& url) override;
    std::vector<std::string> opened;
    std::vector<std::string> refused;
};

/** The process-wide opener (a SystemBrowser until set). */
BrowserOpener& browser();
void setBrowser(BrowserOpener* opener);

} // namespace plat
