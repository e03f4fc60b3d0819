/*
 * Fills the base result card from the table entry of one phenomenon number and keeps the title for
 * the share text.
 */
#include "game/phenomena/CollectKaiki_pop.h"

#include "game/data/Pro.h"
#include "game/frame/Main.h"
#include "game/frame/TextReplace.h"
#include "platform/text/TextField.h"

CollectKaiki_pop::CollectKaiki_pop() : ResultCard_pop(AdlessLayout{-217, -77.6, -10}) {}

void CollectKaiki_pop::fillTexts(int n, TextReplace& nameRp, plat::TextField& detail)
{
    playedKaikiNo = n;
    if (!main || !main->pro)
        return;
    // Points at the table's own entry instead of copying it, which is why _remove sets it back to
    // null.
    loadMasta = &main->pro->getKaikiMasta(n);
    kaiki_name = loadMasta->getTitle();
    nameRp.replace({{"XXXX", kaiki_name}});
    detail.setText(loadMasta->getDetail());
}

std::string CollectKaiki_pop::shareText() const { return "怪奇現象：" + kaiki_name + "が発生しました"; }

void CollectKaiki_pop::_remove()
{
    ResultCard_pop::_remove();
    loadMasta = nullptr;
}
