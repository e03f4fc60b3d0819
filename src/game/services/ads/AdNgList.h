#pragma once
// AD_NG: the link fragments that load inside an ad frame instead of the system
// browser. Fetched from the portal at start-up and kept in the store
// "ng_ad_string" (key ngArray), so the list of an earlier run serves until the
// portal answers. A try has 10 seconds; a failed or timed-out try is repeated
// on a 15-second rhythm until the first reply, which ends the fetching.
#include "game/services/ads/AdEnvironment.h"

#include "platform/net/HttpClient.h"

#include <memory>
#include <string>
#include <vector>

namespace plat { class Timer; }

class AD_NG {
public:
    /** url: the list's address without its random part; empty: nothing is fetched or stored. */
    AD_NG(std::string url, const AdEnvironment& env);
    ~AD_NG();
    AD_NG(const AD_NG&) = delete;
    AD_NG& operator=(const AD_NG&) = delete;

    /** The stored list (empty when the store holds none). */
    std::vector<std::string> get_ng_list() const;
    /** Whether a try is under way (tests). */
    bool fetching() const { return m_request != 0; }

private:
    void tryOnce();
    void onReply(const plat::HttpResult& r);
    void onFailure();

    std::string m_url;
    plat::HttpClient& m_http;
    plat::TimerManager* m_timers;
    std::unique_ptr<plat::PersistentStore> m_store;
    plat::HttpRequestId m_request = 0;
    plat::Ref<plat::Timer> m_timeout, m_retry;
};
