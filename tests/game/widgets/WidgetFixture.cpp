/*
 * Defines the static library pointer that the fixture's header only declares.
 */
#include "WidgetFixture.h"

plat::SymbolLibrary* WidgetFixture::s_lib = nullptr;
