#pragma once

#include <QString>

namespace VevoZov {

// The kit's own version, for the about and logs views.
QString kitVersion();

} // namespace VevoZov
