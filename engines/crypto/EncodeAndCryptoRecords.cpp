/*
 * Hashes a query item over id, key and value, so items that compare equal also hash equal.
 */
#include "crypto/EncodeAndCryptoRecords.h"

#include "base/Hashing.h"

std::size_t std::hash<VedeRirurCore::URLQueryParamItem>::operator()(
    const VedeRirurCore::URLQueryParamItem& item) const noexcept {
    return VedeRirurCore::Hashing::hashFields(item.id, item.key, item.value);
}
