#pragma once
// Where the widgets, which the symbol library makes with no arguments, find
// the game's services. The application object points it at its own services
// at start-up (and tests at theirs); a widget used before then is a developer
// error that names what is missing.
class BitmapDataMaster;
class Pro;
class Savedata;

struct WidgetContext {
    BitmapDataMaster* bitmapDataMaster = nullptr;
    Pro* pro = nullptr;
    Savedata* savedata = nullptr;

    /** The one context of the run. */
    static WidgetContext& current();

    static BitmapDataMaster& requireBitmapDataMaster();
    static Pro& requirePro();
    static Savedata& requireSavedata();
};
