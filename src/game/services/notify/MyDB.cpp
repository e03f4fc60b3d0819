#include "game/services/notify/MyDB.h"

#include "game/frame/Utility.h"
#include "platform/store/PersistentStore.h"

MyDB::~MyDB()
{
    if (m_request)
        m_http.cancel(m_request);
}

void MyDB::_install(const std::string& domain, const std::string& appPrefix, plat::PersistentStore& so, int os)
{
    if (domain.empty() || m_request)
        return;
    // The random number only defeats caches on the way.
    m_lastUrl = "http://" + domain + "/install/" + appPrefix + "_install.php?ram=" +
                std::to_string(MyUtil::xGetRandom(1, 99999)) + "&os=" + std::to_string(os);
    plat::PersistentStore* store = &so;
    // The destructor cancels the request, so this callback never outlives the object.
    m_request = m_http.get(m_lastUrl, [this, store](const plat::HttpResult& r) {
        m_request = 0;
        // Only an answer counts; a failure sends the beacon again at the next launch.
        if (!r.ok())
            return;
        store->set("install", 1);
        store->flush();
    });
}
