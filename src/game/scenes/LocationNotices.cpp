// The location scene's own notices: the cooling notice, the monologue, the
// first-find card, the villager's hint and the villager notice. Each is made
// from the library on top of the scene when the library has it; a missing one
// reports "not opened" and the step that needs it is skipped.
#include "game/field/LocationArea.h"
#include "game/frame/Main.h"
#include "game/phenomena/Except_pop.h"
#include "game/popups/Cooling_pop.h"
#include "game/popups/Dokuhaku_pop.h"
#include "game/popups/FindItem_pop.h"
#include "game/popups/Hint_pop.h"
#include "game/popups/MuraHint_pop.h"
#include "game/scenes/LocationScene.h"
#include "platform/store/PersistentStore.h"
#include "platform/symbols/SymbolLibrary.h"

namespace {

/** The notice made from its symbol under its instance name (input scripts reach it by path), or null. */
template <class T> plat::Ref<T> makeNotice(Main& m, const char* symbol, const char* instance)
{
    auto* lib = dynamic_cast<plat::SymbolLibrary*>(m.host().symbols);
    if (!lib || !lib->has(symbol) || !lib->isBound(symbol))
        return nullptr;
    plat::Ref<plat::DisplayObject> o = m.host().createSymbol(symbol);
    auto* pop = dynamic_cast<T*>(o.get());
    if (!pop)
        return nullptr;
    pop->setName(instance);
    return plat::Ref<T>(pop);
}

bool isOpen(const Base_pop* p) { return p && p->startFlg == 1; }

} // namespace

void LocationScene::makeNotices()
{
    cooling_pop = makeNotice<Cooling_pop>(*main, "Cooling_pop", "cooling_pop");
    dokuhaku_pop = makeNotice<Dokuhaku_pop>(*main, "Dokuhaku_pop", "dokuhaku_pop");
    find_pop = makeNotice<FindItem_pop>(*main, "FindItem_pop", "find_pop");
    hint_pop = makeNotice<Hint_pop>(*main, "Hint_pop", "hint_pop");
    murabito_pop = makeNotice<MuraHint_pop>(*main, "MuraHint_pop", "murabito_pop");
    for (Base_pop* p : {static_cast<Base_pop*>(cooling_pop.get()), static_cast<Base_pop*>(dokuhaku_pop.get()),
                        static_cast<Base_pop*>(find_pop.get()), static_cast<Base_pop*>(hint_pop.get()),
                        static_cast<Base_pop*>(murabito_pop.get())})
        if (p)
            addChild(plat::Ref<plat::DisplayObject>(p));
    // Its dismiss button tells this scene not to open it again until something grows back.
    if (cooling_pop)
        cooling_pop->myUser = plat::WeakRef<plat::DisplayObject>(this);
}

void LocationScene::releaseNotices()
{
    // The first-find card also lets go of its picture, so nothing outlives the visit.
    for (Base_pop* p : {static_cast<Base_pop*>(dokuhaku_pop.get()), static_cast<Base_pop*>(hint_pop.get()),
                        static_cast<Base_pop*>(cooling_pop.get()), static_cast<Base_pop*>(murabito_pop.get()),
                        static_cast<Base_pop*>(find_pop.get())})
        if (p)
            p->_remove();
    cooling_pop = nullptr;
    dokuhaku_pop = nullptr;
    find_pop = nullptr;
    hint_pop = nullptr;
    murabito_pop = nullptr;
}

bool LocationScene::noticesOpen() const
{
    return coolingOpen() || isOpen(dokuhaku_pop.get()) || isOpen(find_pop.get()) || isOpen(hint_pop.get()) ||
           isOpen(murabito_pop.get());
}

bool LocationScene::coolingOpen() const { return isOpen(cooling_pop.get()); }

bool LocationScene::stepNotices()
{
    if (isOpen(murabito_pop.get())) {
        murabito_pop->play_loop();
        if (murabito_pop->endFlg == 1) {
            // Told once per installation.
            murabito_pop->endFlg = 0;
            main->so->set("murabito_notifyFlg", 1);
            main->so->flush();
        }
        if (isOpen(murabito_pop.get()))
            return true;
    }
    for (Base_pop* p : {static_cast<Base_pop*>(dokuhaku_pop.get()), static_cast<Base_pop*>(hint_pop.get()),
                        static_cast<Base_pop*>(find_pop.get())})
        if (isOpen(p))
            p->play_loop();
    if (find_pop && find_pop->endFlg == 1)
        find_pop->endFlg = 0;
    return isOpen(dokuhaku_pop.get()) || isOpen(hint_pop.get()) || isOpen(find_pop.get());
}

void LocationScene::stepCoolingNotice(bool& isBusy)
{
    if (!coolingOpen())
        return;
    cooling_pop->play_loop();
    if (!coolingOpen())
        return;
    if (except && except->startFlg == 1) {
        cooling_pop->closeSignalFlg = 1;
        isBusy = true;
    }
    cooling_pop->_reload(myLocationMC->getMinimumCoolingTime());
    if (!myLocationMC->isAllCooling())
        cooling_pop->closeSignalFlg = 1;
    if (cooling_pop->closeSignalFlg == 0) {
        if (isBusy)
            cooling_pop->ad_rectangle_stop();
        else
            cooling_pop->ad_rectangle_start();
    }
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

bool LocationScene::openHint(int location)
{
    if (!hint_pop)
        return false;
    hint_pop->_start(location);
    return true;
}

bool LocationScene::openVillagerExplanation()
{
    if (!murabito_pop)
        return false;
    murabito_pop->_start();
    return true;
}

bool LocationScene::openCoolingNotice(int seconds)
{
    if (!cooling_pop)
        return false;
    cooling_pop->_start(seconds);
    return true;
}
