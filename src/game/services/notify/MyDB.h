#pragma once
// The install beacon: one GET to the app-portal server at start-up, sent at
// every launch until the server has answered once (the store then holds
// install = 1). Without a portal host nothing is sent.
#include "platform/net/HttpClient.h"

#include <string>

namespace plat { class PersistentStore; }

class MyDB {
public:
    explicit MyDB(plat::HttpClient& http) : m_http(http) {}
    /** The request dies with the object: the store it writes to need not outlive it. */
    ~MyDB();
    MyDB(const MyDB&) = delete;
    MyDB& operator=(const MyDB&) = delete;

    /**
     * Sends the beacon for appPrefix with the platform code (1 iOS, 2 others)
     * to domain; a 2xx answer stores install = 1 in so and flushes. so must
     * outlive this object.
     */
    void _install(const std::string& domain, const std::string& appPrefix, plat::PersistentStore& so, int os);

    /** The address of the last beacon sent; empty when none went out. */
    const std::string& lastUrl() const { return m_lastUrl; }

private:
    plat::HttpClient& m_http;
    plat::HttpRequestId m_request = 0;
    std::string m_lastUrl;
};
