#pragma once
// An HTTP server on 127.0.0.1 inside the test process (cpp-httplib), with
// routes that answer, fail, hang and redirect, plus a raw socket that answers
// bytes that are not HTTP.
//
//   /text            200, a short UTF-8 text
//   /status/N        status N with a small HTML error page
//   /slow/N          200 after N ms
//   /hang            never answers until releaseHangs() (or the server stops)
//   /big             200 with 2 MiB
//   /redirect        302 to /text
// More routes can be added by the constructor's callback.
#include <httplib.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace testsupport {

class LoopbackServer {
public:
    explicit LoopbackServer(std::function<void(httplib::Server&)> extraRoutes = {})
    {
        m_server.Get("/text", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello ようこそ", "text/plain; charset=utf-8");
        });
        m_server.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.matches[1]);
            res.set_content("<html><head><title>" + std::string(req.matches[1]) + " Not Found</title></head><body>gone</body></html>", "text/html");
        });
        m_server.Get(R"(/slow/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(req.matches[1])));
            res.set_content("slow", "text/plain");
        });
        m_server.Get("/hang", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_cv.wait_for(lock, std::chrono::seconds(30), [this] { return m_released; });
            res.set_content("late", "text/plain");
        });
        m_server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(2 * 1024 * 1024, 'x'), "text/plain");
        });
        m_server.Get("/redirect", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/text"); });
        if (extraRoutes) extraRoutes(m_server);

        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        startGarbage();
    }

    ~LoopbackServer()
    {
        releaseHangs();
        m_server.stop();
        m_thread.join();
        m_stopGarbage = true;
        if (m_garbageThread.joinable()) m_garbageThread.join();
        if (m_garbageFd >= 0) close(m_garbageFd);
    }

    int port() const { return m_port; }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }
    /** An address whose server answers with bytes that are not HTTP, then closes. */
    std::string garbageUrl() const { return "http://127.0.0.1:" + std::to_string(m_garbagePort) + "/"; }

    void releaseHangs()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_released = true;
        }
        m_cv.notify_all();
    }

private:
    void startGarbage()
    {
        m_garbageFd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_garbageFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        getsockname(m_garbageFd, reinterpret_cast<sockaddr*>(&addr), &len);
        m_garbagePort = ntohs(addr.sin_port);
        listen(m_garbageFd, 16);
        m_garbageThread = std::thread([this] {
            while (!m_stopGarbage) {
                pollfd p{m_garbageFd, POLLIN, 0};
                if (::poll(&p, 1, 20) <= 0) continue;
                int c = accept(m_garbageFd, nullptr, nullptr);
                if (c < 0) continue;
                char buf[2048];
                pollfd q{c, POLLIN, 0};
                if (::poll(&q, 1, 500) > 0) (void)!read(c, buf, sizeof buf);
                const char junk[] = "\x16\x03garbage \xff\xfe not a reply\r\n\r\n";
                (void)!write(c, junk, sizeof junk - 1);
                close(c);
            }
        });
    }

    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_released = false;
    int m_garbageFd = -1;
    int m_garbagePort = 0;
    std::atomic<bool> m_stopGarbage{false};
    std::thread m_garbageThread;
};

} // namespace testsupport
