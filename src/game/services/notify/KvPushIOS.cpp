/*
 * Finds the push environment in the descriptor text, then subscribes for a device token and sends
 * it to the push host with one GET. An empty environment leaves m_registrar null, which turns
 * _regist into a no-op. _regist limits itself by wall-clock seconds, and report uses m_reportUrl
 * both as a record and as the sign that a token has gone out.
 */
#include "game/services/notify/KvPushIOS.h"

#include "platform/core/Clock.h"
#include "platform/device/PushRegistrar.h"
#include "platform/net/HttpClient.h"
#include "platform/net/UrlEncoding.h"

namespace {

void eraseFirst(std::string& s, const std::string& part)
{
    size_t at = s.find(part);
    if (at != std::string::npos)
        s.erase(at, part.size());
}

} // namespace

// Whitespace goes first, so a marker broken up by spaces or line ends still matches. One
// commented-out copy of each marker is then erased, and production wins if both remain.
std::string KvPushIOS::environmentOf(const std::string& descriptor)
{
    std::string d;
    d.reserve(descriptor.size());
    for (size_t i = 0; i < descriptor.size(); ++i) {
        char c = descriptor[i];
        if (c == '\n' || c == '\r' || c == '\t' || c == ' ')
            continue;
        // The character takes three bytes in UTF-8: 2 are skipped here and 1 by the loop header.
        if (descriptor.compare(i, 3, "\xE3\x80\x80") == 0) { // U+3000
            i += 2;
            continue;
        }
        d += c;
    }
    // Markers that were commented out do not count.
    eraseFirst(d, "<!--<string>development</string>-->");
    eraseFirst(d, "<!--<string>production</string>-->");
    if (d.find("<string>production</string>") != std::string::npos)
        return "production";
    if (d.find("<string>development</string>") != std::string::npos)
        return "development";
    return {};
}

plat::Ref<KvPushIOS> KvPushIOS::create(std::string app_id, std::string client_id, std::string domain,
                                       const std::string& descriptor, plat::PushRegistrar* registrar,
                                       plat::HttpClient& http)
{
    return plat::adopt(new KvPushIOS(std::move(app_id), std::move(client_id), std::move(domain),
                                     environmentOf(descriptor), registrar, http));
}

// The test reads the member m_apnDiv because the parameter has been moved from. It relies on
// m_apnDiv being declared before m_registrar.
KvPushIOS::KvPushIOS(std::string app_id, std::string client_id, std::string domain, std::string apnDiv,
                     plat::PushRegistrar* registrar, plat::HttpClient& http)
    : m_appId(std::move(app_id)), m_clientId(std::move(client_id)), m_domain(std::move(domain)),
      m_apnDiv(std::move(apnDiv)), m_registrar(m_apnDiv.empty() ? nullptr : registrar), m_http(http)
{
}

void KvPushIOS::_regist()
{
    if (!m_registrar)
        return;
    int64_t now = plat::clock().wallSeconds();
    // A call 59 seconds after the last accepted one is dropped, one after 60 passes. The time is
    // stored before the support check, so an unsupported attempt uses up the minute too.
    if (now - regDate < 60)
        return;
    regDate = now;
    if (!m_registrar->supportsRemoteNotifications())
        return;
    // The callback holds the registrar until the token arrives (nobody else does).
    plat::Ref<KvPushIOS> self(this);
    m_registrar->subscribe([self](const std::string& token) { self->report(token); });
}

void KvPushIOS::report(const std::string& token)
{
    // Later tokens, such as from a second subscription, stop here once an address has been built.
    if (m_domain.empty() || !m_reportUrl.empty())
        return;
    m_reportUrl = "http://" + m_domain + "/APN/regist.php?" +
                  plat::buildQuery({{"registration_id", token}, {"app_id", m_appId}, {"client_id", m_clientId},
                                    {"apn_div", m_apnDiv}});
    // Nobody reads the answer; a failed report is not tried again.
    m_http.get(m_reportUrl, [](const plat::HttpResult&) {});
}
