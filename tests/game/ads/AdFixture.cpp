/*
 * Holds the one definition of the static symbol library pointer.
 */
#include "AdFixture.h"

plat::SymbolLibrary* AdFixture::s_lib = nullptr;
