#pragma once
// Text form of store arrays (the database keeps scalars in typed columns and
// arrays as this text). It is JSON (read and written by nlohmann-json) with
// one addition: reals always carry a '.' or an exponent, so 1 and 1.0 come
// back as an int and a real; NaN, Infinity and -Infinity are written as those
// bare words. Texts are UTF-8: escaped surrogate pairs decode to their code
// point and a lone escaped surrogate is damage.
#include "platform/store/StoreValue.h"

#include <optional>
#include <string>

namespace plat {

std::string encodeStoreValue(const StoreValue& v);

/** Parses encodeStoreValue's text. On failure returns nullopt and puts the reason in *error. */
std::optional<StoreValue> decodeStoreValue(const std::string& text, std::string* error = nullptr);

} // namespace plat
