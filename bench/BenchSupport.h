#pragma once

#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <vector>

namespace kvoro::bench {

// Median of several runs in milliseconds; the runs of the compared variants alternate, so a
// busy machine slows both alike.
inline std::vector<double> timeAlternating(int runs, const std::vector<std::function<void()>>& variants)
{
    std::vector<std::vector<double>> samples(variants.size());
    for (int run = 0; run < runs; ++run) {
        for (size_t v = 0; v < variants.size(); ++v) {
            QElapsedTimer timer;
            timer.start();
            variants[v]();
            samples[v].push_back(double(timer.nsecsElapsed()) / 1e6);
        }
    }
    std::vector<double> medians;
    for (auto& s : samples) {
        std::sort(s.begin(), s.end());
        medians.push_back(s[s.size() / 2]);
    }
    return medians;
}

inline QTextStream& out()
{
    static QTextStream stream(stdout);
    return stream;
}

} // namespace kvoro::bench
