#pragma once
// A stand-in for the maker's portal on 127.0.0.1: every ad page the game asks
// for, the maker's own full-screen ad and app wall, and the exempt-link list.
// Each page answers with a title (settable per path, "Ad" by default) and one
// link out; a title set to "" serves a page without a title. A page can be
// made to answer with another status (its page unchanged) or to redirect to
// "/moved" + its path, which serves the same page. Requests are recorded by
// path.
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
                s.Get(path, [this](const httplib::Request& req, httplib::Response& res) { page(req, req.path, res); });
            }
            s.Get(R"(/moved(/.*))", [this](const httplib::Request& req, httplib::Response& res) {
                page(req, req.matches[1], res);
            });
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
    /** The page at path answers with this status (200 again to undo). */
    void setStatus(const std::string& path, int status)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_statuses[path] = status;
    }
    /** The page at path redirects (302) to "/moved" + path with its query; that one answers as path would. */
    void setRedirect(const std::string& path, bool on = true)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_redirects[path] = on;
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
    /** Serves the page of `path` (the request's own path, or the one it was moved from). */
    void page(const httplib::Request& req, const std::string& path, httplib::Response& res)
    {
        std::string query = record(req);
        std::lock_guard<std::mutex> lock(m_mutex);
        if (req.path == path && m_redirects[path]) {
            res.set_redirect("/moved" + path + query);
            return;
        }
        auto t = m_titles.find(path);
        std::string title = t == m_titles.end() ? "Ad" : t->second;
        std::string head = title.empty() ? "" : "<title>" + title + "</title>";
        res.set_content("<html><head>" + head + "</head><body><a href=\"http://shop.example.test/landing\">"
                        "get it</a></body></html>", "text/html; charset=utf-8");
        auto st = m_statuses.find(path);
        if (st != m_statuses.end())
            res.status = st->second;
    }
    /** Records the request; answers its query ("?a=1&b=2", or empty). */
    std::string record(const httplib::Request& req)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::string query;
        for (auto& [k, v] : req.params)
            query += (query.empty() ? "?" : "&") + k + "=" + v;
        m_requests.push_back(req.path + query);
        return query;
    }

    mutable std::mutex m_mutex;
    std::map<std::string, std::string> m_titles;
    std::map<std::string, int> m_statuses;
    std::map<std::string, bool> m_redirects;
    std::string m_ngList;
    int m_ngStatus = 200;
    std::vector<std::string> m_requests;
    std::unique_ptr<LoopbackServer> m_server;
};

} // namespace testsupport
