/*
 * Shows the pictures of the current order's materials, then hands over to the order rectangle on a
 * tap. _step leads the way: 1 while the pictures come in, 2 while waiting for the tap, 3 once the
 * rectangle has been opened. onTap only raises clickFlg; play_loop makes each move and closes the
 * list after the rectangle.
 */
#include "game/popups/List_pop.h"

#include "game/data/Pro.h"
#include "game/data/Savedata.h"
#include "game/frame/BitmapDataMaster.h"
#include "game/frame/Main.h"
#include "game/frame/SoundMaster.h"
#include "game/popups/Order_Rect_pop.h"
#include "game/popups/PopupKit.h"
#include "platform/render/Bitmap.h"
#include "platform/render/BitmapData.h"
#include "platform/text/TextField.h"

List_pop::List_pop() : order_rect_pop(child<Order_Rect_pop>("order_rect_pop"))
{
    setSynchroBgAlpha(child("_bg"), this);
    for (int k = 1; k <= SLOTS; ++k) {
        // The arrays have SLOTS + 1 places and index 0 stays unused, so slot numbers 1 to 3 serve
        // as indexes directly.
        auto i = static_cast<size_t>(k);
        plat::MovieClip* clip = child<plat::MovieClip>("sozaiMC" + std::to_string(k));
        clip->stop();
        popkit::stopAtEnd(clip);
        auto* holder = clip->child<plat::Container>("_in._in");
        holder->removeChildren();
        m_pictures[i] = plat::Bitmap::create(nullptr, true);
        holder->addChild(m_pictures[i]);
        m_clips[i] = clip;
    }
}

void List_pop::_start()
{
    _step = 1;
    clickFlg = 0;
    to_start();
    popkit::tap(this, [this] { onTap(); }, false);

    Main* m = Main::getInstance();
    Pro* pro = popkit::pro();
    int orderNo = savedata ? savedata->orderNo() : 0;
    const OrderData* order = pro ? pro->getOrder(orderNo) : nullptr;
    for (int k = 1; k <= SLOTS; ++k) {
        auto i = static_cast<size_t>(k);
        int material = order ? order->getSozaiIndex(k) : 0;
        plat::Ref<plat::BitmapData> data = material > 0 && m && m->bitmapDataMaster ? m->bitmapDataMaster->getSozaiImage(material) : nullptr;
        plat::Bitmap* pic = m_pictures[i].get();
        // Set even when there is no picture, so a slot left empty by this order does not keep the
        // last order's material.
        pic->setBitmapData(data);
        // Centres the picture on its holder's origin: one of 80 by 60 goes to (-40, -30).
        if (data)
            pic->setPosition(-data->width() / 2.0, -data->height() / 2.0);
    }

    auto* det = child<plat::TextField>("det_txt");
    det->setVisible(orderNo != 33);
    det->setText(orderNo == 32 ? LINE_ORDER_32 : LINE_DEFAULT);

    popkit::playSE(SoundMaster::SE_ORDER_ITEM_VIEW);
    popkit::playSE(SoundMaster::SE_FIRE);
    for (int k = 1; k <= SLOTS; ++k) {
        auto i = static_cast<size_t>(k);
        m_clips[i]->setVisible(m_pictures[i]->bitmapData() != nullptr);
        m_clips[i]->gotoAndPlay(1);
    }
}

void List_pop::play_loop()
{
    if (!startFlg)
        return;
    Base_pop::play_loop();
    order_rect_pop->play_loop();
    if (order_rect_pop->startFlg)
        return;
    // Only the first slot's clip is watched; its end stands for all three.
    if (_step == 1 && popkit::atLastFrame(m_clips[1]))
        _step = 2;
    if (_step == 2 && clickFlg) {
        clickFlg = 0;
        _step = 3;
        order_rect_pop->_start();
        return;
    }
    // Reached only when the rectangle is no longer open, because the check above returns while its
    // startFlg is set.
    if (_step == 3)
        _stop();
}

void List_pop::onTap()
{
    if (_step != 2)
        return;
    popkit::playSE(SoundMaster::SE_CLICK);
    clickFlg = 1;
}

void List_pop::_stop()
{
    popkit::untap(this);
    to_stop();
}

void List_pop::_remove()
{
    popkit::untap(this);
    order_rect_pop->_remove();
    Base_pop::_remove();
}
