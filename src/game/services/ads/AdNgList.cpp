#include "game/services/ads/AdNgList.h"

#include "game/frame/Utility.h"
#include "platform/store/PersistentStore.h"
#include "platform/timer/Timer.h"

namespace {

const char* const kKey = "ngArray";

} // namespace

AD_NG::AD_NG(std::string url, const AdEnvironment& env)
    : m_url(std::move(url)), m_http(env.http ? *env.http : plat::httpClient()), m_timers(env.timers)
{
    if (m_url.empty())
        return;
    m_store = env.openStore ? env.openStore("ng_ad_string") : plat::StoreDirectory::memory("ng_ad_string");
    if (!m_store->get(kKey)) {
        m_store->set(kKey, plat::StoreValue(plat::StoreValue::Array{}));
        m_store->flush();
    }
    // The timers' callbacks capture this; both are stopped in the destructor.
    m_timeout = plat::Timer::create(10'000, 1, m_timers);
    m_timeout->onTick([this] {
        m_http.cancel(m_request);
        m_request = 0;
        onFailure();
    });
    m_retry = plat::Timer::create(15'000, 0, m_timers);
    m_retry->onTick([this] { tryOnce(); });
    tryOnce();
}

AD_NG::~AD_NG()
{
    if (m_request)
        m_http.cancel(m_request);
    for (auto* t : {&m_timeout, &m_retry})
        if (*t) {
            (*t)->stop();
            (*t)->onTick({});
        }
}

std::vector<std::string> AD_NG::get_ng_list() const
{
    std::vector<std::string> out;
    if (!m_store)
        return out;
    if (auto v = m_store->get(kKey))
        for (const plat::StoreValue& e : v->asArray())
            out.push_back(e.asText());
    return out;
}

void AD_NG::tryOnce()
{
    // A tick of the retry rhythm while a try is under way waits for the next one.
    if (m_request)
        return;
    plat::HttpOptions options;
    options.timeoutMs = 10'000;
    m_request = m_http.get(m_url + "?xram=" + std::to_string(MyUtil::xGetRandom(1, 1000)),
                           [this](const plat::HttpResult& r) { onReply(r); }, {}, options);
    m_timeout->reset();
    m_timeout->start();
}

void AD_NG::onReply(const plat::HttpResult& r)
{
    m_request = 0;
    m_timeout->reset();
    // An error page is not a list: the portal did not answer.
    if (!r.ok()) {
        onFailure();
        return;
    }
    m_retry->stop(); // a reply ends the fetching for this run
    std::string body = MyUtil::trim(r.body);
    if (body.empty())
        return;
    plat::StoreValue::Array parts;
    size_t from = 0;
    for (size_t at; (at = body.find("\r\n", from)) != std::string::npos; from = at + 2)
        parts.emplace_back(body.substr(from, at - from));
    parts.emplace_back(body.substr(from));
    m_store->set(kKey, plat::StoreValue(std::move(parts)));
    // Flushed, so the next run starts with this list.
    m_store->flush();
}

void AD_NG::onFailure()
{
    if (!m_retry->running())
        m_retry->start();
}
