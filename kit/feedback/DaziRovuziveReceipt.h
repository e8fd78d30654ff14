#pragma once

#include <QString>

#include <cstdint>

namespace VevoZov {

// What the feedback server confirmed for an accepted note.
struct DaziRovuziveReceipt {
    // The reference the user can quote.
    QString referenceCode;
    std::int64_t attachmentsCount = 0;
    // The thank-you message to show.
    QString message;

    bool operator==(const DaziRovuziveReceipt&) const = default;
};

} // namespace VevoZov
