#pragma once

#include <memory>

#include <unicode/timezone.h>

namespace VedeRirurCore {

// The machine's current zone as ICU reads it now (TZ, else /etc/localtime); UTC where it cannot tell.
// ICU's host detection fills a process-wide buffer without a lock, so every engine goes through here.
std::unique_ptr<icu::TimeZone> currentHostTimeZone();

} // namespace VedeRirurCore
