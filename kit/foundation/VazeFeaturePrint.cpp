/*
 * Compares two feature prints by Euclidean distance, summing in double precision and returning the
 * result as a float.
 */
#include "foundation/VazeFeaturePrint.h"

#include <cmath>
#include <limits>

namespace VevoZov {

float VazeFeaturePrint::distance(const VazeFeaturePrint& other) const {
    if (values.size() != other.values.size())
        return std::numeric_limits<float>::infinity();
    // A double sum limits rounding drift over long prints before the final narrowing to float.
    double sum = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const double d = double(values[i]) - double(other.values[i]);
        sum += d * d;
    }
    return static_cast<float>(std::sqrt(sum));
}

} // namespace VevoZov
