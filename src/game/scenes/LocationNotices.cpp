// The location scene's own notices: the monologue and the first-find card.
// Each is made from the library on top of the scene when the library has it;
// a missing one reports "not opened" and the step that needs it is skipped.
#include "game/frame/Main.h"
#include "game/popups/Dokuhaku_pop.h"
#include "game/popups/FindItem_pop.h"
#include "game/scenes/LocationScene.h"
#include "platform/symbols/SymbolLibrary.h"

namespace {

template <class T> plat::Ref<T> makeNotice(Main& m, const char* symbol)
{
    auto* lib = dynamic_cast<plat::SymbolLibrary*>(m.host().symbols);
    if (!lib || !lib->has(symbol) || !lib->isBound(symbol))
        return nullptr;
    plat::Ref<plat::DisplayObject> o = m.host().createSymbol(symbol);
    auto* pop = dynamic_cast<T*>(o.get());
    return pop ? plat::Ref<T>(pop) : nullptr;
}

} // namespace

void LocationScene::makeNotices()
{
    dokuhaku_pop = makeNotice<Dokuhaku_pop>(*main, "Dokuhaku_pop");
    find_pop = makeNotice<FindItem_pop>(*main, "FindItem_pop");
    for (Base_pop* p : {static_cast<Base_pop*>(dokuhaku_pop.get()), static_cast<Base_pop*>(find_pop.get())})
        if (p)
            addChild(plat::Ref<plat::DisplayObject>(p));
}

void LocationScene::releaseNotices()
{
    // The first-find card also lets go of its picture, so nothing outlives the visit.
    if (dokuhaku_pop)
        dokuhaku_pop->_remove();
    if (find_pop)
        find_pop->_remove();
    dokuhaku_pop = nullptr;
    find_pop = nullptr;
}

bool LocationScene::noticesOpen() const
{
    return (dokuhaku_pop && dokuhaku_pop->startFlg == 1) || (find_pop && find_pop->startFlg == 1);
}

bool LocationScene::stepNotices()
{
    for (Base_pop* p : {static_cast<Base_pop*>(dokuhaku_pop.get()), static_cast<Base_pop*>(find_pop.get())})
        if (p && p->startFlg == 1)
            p->play_loop();
    if (find_pop && find_pop->endFlg == 1)
        find_pop->endFlg = 0;
    return noticesOpen();
}

bool LocationScene::openMonologue(const std::string& line)
{
    lastMonologue = line;
    if (!dokuhaku_pop)
        return false;
    dokuhaku_pop->_start(line);
    return true;
}

bool LocationScene::openFindCard(int material)
{
    if (!find_pop)
        return false;
    find_pop->_start(material);
    return true;
}
