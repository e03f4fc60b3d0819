#pragma once
// A stand-in for the maker's portal on 127.0.0.1: every ad page the game asks
// for, the maker's own full-screen ad and app wall, and the exempt-link list.
// Each page answers with a title (settable per path, "Ad" by default) and one
// link out; a title set to "" serves a page without a title. Requests are
// recorded by path.
#include "support/LoopbackServer.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace testsupport {

class AdPortal {
public:
    AdPortal()
    {
        m_server = std::make_unique<LoopbackServer>([this](httplib::Server& s) {
            // One request a connection: a client that keeps its connections must not hold the server's stop.
            s.set_keep_alive_max_count(1);
            for (const char* path : {"/ad/omu/omu_fotter.php", "/ad/omu/omu_600_500.php", "/ad/omu/omu_feed.php",
                                     "/ad/omu/omu_300_180.php", "/ad/omu/omu_icon.php", "/app_cm/300x250_disp_ver2.php",
                                     "/prof/index.php"}) {
                s.Get(path, [this](const httplib::Request& req, httplib::Response& res) {
                    std::string title = record(req);
                    std::string head = title.empty() ? "" : "<title>" + title + "</title>";
                    res.set_content("<html><head>" + head + "</head><body><a href=\"http://shop.example.test/landing\">"
                                    "get it</a></body></html>", "text/html; charset=utf-8");
                });
            }
            s.Get("/api_v1/ad_ng_list.php", [this](const httplib::Request& req, httplib::Response& res) {
                record(req);
                std::lock_guard<std::mutex> lock(m_mutex);
                res.status = m_ngStatus;
                res.set_content(m_ngList, "text/plain");
            });
        });
    }

    /** The value of the `domain` setting that points the game here. */
    std::string host() const { return "127.0.0.1:" + std::to_string(m_server->port()); }
    std::string url(const std::string& path) const { return m_server->url(path); }

    void setTitle(const std::string& path, const std::string& title)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_titles[path] = title;
    }
    void setNgList(const std::string& body, int status = 200)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_ngList = body;
        m_ngStatus = status;
    }
    /** Requests so far, as "path?query". */
    std::vector<std::string> requests() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_requests;
    }
    int count(const std::string& path) const
    {
        int n = 0;
        for (auto& r : requests())
            n += r.rfind(path, 0) == 0 ? 1 : 0;
        return n;
    }

private:
    std::string record(const httplib::Request& req)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::string query;
        for (auto& [k, v] : req.params)
            query += (query.empty() ? "?" : "&") + k + "=" + v;
        m_requests.push_back(req.path + query);
        auto it = m_titles.find(req.path);
        return it == m_titles.end() ? "Ad" : it->second;
    }

    mutable std::mutex m_mutex;
    std::map<std::string, std::string> m_titles;
    std::string m_ngList;
    int m_ngStatus = 200;
    std::vector<std::string> m_requests;
    std::unique_ptr<LoopbackServer> m_server;
};

} // namespace testsupport
