#pragma once
// Registration for remote notifications, once per installation: subscribes
// to the platform's remote notifications and reports the device token to the
// push server. Made by the scene switcher's push_display, which keeps no
// reference: the registrar keeps itself alive until its token is reported.
#include "platform/core/Ref.h"

#include <cstdint>
#include <string>

namespace plat {
class HttpClient;
class PushRegistrar;
}

class KvPushIOS : public plat::RefCounted {
public:
    /**
     * app_id, client_id and the push host; descriptor: the application
     * descriptor, whose push environment marker decides apn_div. Without a
     * marker the registrar stays inert.
     */
    static plat::Ref<KvPushIOS> create(std::string app_id, std::string client_id, std::string domain,
                                       const std::string& descriptor, plat::PushRegistrar* registrar,
                                       plat::HttpClient& http);

    /** Subscribes (at most once a minute on one registrar). */
    void _regist();

    /** "production", "development", or empty (inert). */
    static std::string environmentOf(const std::string& descriptor);

    const std::string& apn_div() const { return m_apnDiv; }
    /** The token report sent, empty before. */
    const std::string& reportUrl() const { return m_reportUrl; }

private:
    KvPushIOS(std::string app_id, std::string client_id, std::string domain, std::string apnDiv,
              plat::PushRegistrar* registrar, plat::HttpClient& http);
    void report(const std::string& token);

    std::string m_appId, m_clientId, m_domain, m_apnDiv;
    plat::PushRegistrar* m_registrar;
    plat::HttpClient& m_http;
    int64_t regDate = 0;
    std::string m_reportUrl;
};
