#pragma once

#include <cmath>
#include <cstdint>

namespace standin {

// Amounts are kept in whole fen and shown to the app in yuan.
class Money {
public:
    static std::int64_t fen(double yuan)
    {
        if (!std::isfinite(yuan) || std::fabs(yuan) > 1e12)
            return 0;
        return std::llround(yuan * 100.0);
    }
    static double yuan(std::int64_t fen) { return static_cast<double>(fen) / 100.0; }
};

}
