#pragma once

// Live records come from other applications' files: any bytes give a record or nothing, and what is accepted
// writes back (never refused: it holds no NaN, infinity or bad time) to bytes that read as the same record
// and write again to the same bytes.
#include <QByteArrayView>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

template <typename Record>
void vazeFuzzLiveRecord(const std::uint8_t* data, std::size_t size) {
    const auto record =
        Record::fromJSON(QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    if (!record)
        return;
    const auto written = record->toJSON();
    if (!written)
        std::abort();
    const auto again = Record::fromJSON(*written);
    if (!again || *again != *record || again->toJSON() != written)
        std::abort();
}
