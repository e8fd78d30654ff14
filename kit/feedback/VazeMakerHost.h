#pragma once

namespace VevoZov {

// The host name of the maker's web site: the origin of the feedback page and server, and of the sample
// addresses the applications show.
inline constexpr char vazeMakerHost[] = "zivureror.com";

} // namespace VevoZov
