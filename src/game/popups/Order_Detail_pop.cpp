/*
 * Shows one material of an order: its name, the amount still missing and the place it comes from.
 * _start checks the slot, opens the card and calls fill for the texts and pictures. Closing runs
 * through closeFlg: 0 open, 1 asked for by onClose, 2 while the closing animation plays, after
 * which play_loop calls _stop.
 */
#include "game/popups/Order_Detail_pop.h"

#include "game/data/Pro.h"
#include "game/data/Savedata.h"
#include "game/frame/BitmapDataMaster.h"
#include "game/frame/Main.h"
#include "game/frame/SoundMaster.h"
#include "game/popups/PopupKit.h"
#include "game/scenes/SozaiMC.h"
#include "game/services/share/MyTweet.h"
#include "platform/render/BitmapData.h"
#include "platform/text/TextField.h"

#include <algorithm>

Order_Detail_pop::Order_Detail_pop() : _dialog(child<plat::MovieClip>("_dialog"))
{
    setSynchroBgAlpha(child("_bg"), this);
    m_nokori = std::make_unique<TextReplace>(*_dialog->child<plat::TextField>("nokori_txt"));
    addFrameScript(OPEN_STOP_FRAME, [this] { stop(); });
}

Order_Detail_pop::~Order_Detail_pop() = default;

void Order_Detail_pop::_start(int orderIndex, int orderItemIndex)
{
    Pro* pro = popkit::pro();
    const OrderData* order = pro ? pro->getOrder(orderIndex) : nullptr;
    int material = order ? order->getSozaiIndex(orderItemIndex) : 0;
    // Leaves before anything is changed, so a bad slot does not open the card. A material above 0
    // also proves that pro and order are not null, which the code below relies on.
    if (material <= 0 || material >= static_cast<int>(pro->sozaiDataBase.size()))
        return;
    m_order = orderIndex;
    m_slot = orderItemIndex;
    closeFlg = 0;
    to_start();
    popkit::tap(_dialog->child("close_btn"), [this] { onClose(); });
    popkit::tap(_dialog->child("tw_btn"), [this] { onShare(); });
    fill(material, order->getSozaiKosuu(orderItemIndex));
    gotoAndPlay("openFrame");
}

void Order_Detail_pop::fill(int material, int count)
{
    Pro* pro = popkit::pro();
    const SozaiMasta& rec = pro->sozaiDataBase[static_cast<size_t>(material)];
    m_name = rec.getName();
    m_detail = rec.getDetail();
    int area = rec.getFromArea();
    _dialog->child<plat::TextField>("name_txt")->setText(m_name);
    // With 5 needed and 2 in stock, 3 are missing; with 7 in stock the result is 0, not -2.
    // Without save data the stock counts as 0.
    int missing = std::max(0, count - (savedata ? savedata->getSozaiStock(material) : 0));
    m_nokori->replace({{"NN", MyUtil::Han2Zen(std::to_string(missing))}});
    _dialog->child<plat::TextField>("areaMC.detail_txt")->setText(pro->getLocateData(area).getDetails());
    auto* icon = _dialog->child<plat::MovieClip>("areaMC.mapIcon");
    icon->gotoAndStop(area);
    icon->child("markMC")->setVisible(false);
    _dialog->child<SozaiMC>("sozaiMC")->setDataIndex(material);
}

void Order_Detail_pop::play_loop()
{
    if (!startFlg)
        return;
    Base_pop::play_loop();
    if (closeFlg == 1) {
        closeFlg = 2;
        gotoAndPlay("closeFrame");
    } else if (closeFlg == 2 && popkit::atLastFrame(this)) {
        _stop();
    }
}

void Order_Detail_pop::onClose()
{
    // Further presses during the closing animation are ignored, so it does not start over.
    if (closeFlg != 0)
        return;
    popkit::playSE(SoundMaster::SE_CLICK);
    closeFlg = 1;
}

void Order_Detail_pop::onShare()
{
    Main* m = Main::getInstance();
    if (!m || !m->myTW)
        return;
    // A missing picture does not stop the share; the text is then sent with a null image.
    m->myTW->_send_for_image(shareText(), m->bitmapDataMaster ? m->bitmapDataMaster->getSnsImage() : nullptr);
}

void Order_Detail_pop::_stop()
{
    popkit::untap(_dialog->child("close_btn"));
    popkit::untap(_dialog->child("tw_btn"));
    closeFlg = 0;
    to_stop();
}

void Order_Detail_pop::_remove()
{
    // Base_pop::_remove is not called, because the card is shared and must open again for the next
    // user.
    _stop();
    myUser.clear();
}
