#pragma once

#include <QString>
#include <QStringView>

namespace VevoZov {

// Foundation's alphanumerics: the code points of the Unicode letter, mark and number categories.
bool vazeIsAlphanumeric(char32_t codePoint);
// The text fully lower-cased, keeping only its alphanumeric code points, in order ("My App 2!" gives
// "myapp2", "Cafe" with a combining accent keeps the accent).
QString vazeLowercasedAlphanumerics(QStringView text);

} // namespace VevoZov
