// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <vector>

namespace talvenik::bench {

// The median of the values (the mean of the middle two for an even count).
inline double Median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

inline double Max(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

} // namespace talvenik::bench
