#pragma once
// A benchmark's verdict: each figure beside its bound, each step that did not complete. A run
// past any bound or with a failed step ends with exit code 1, so a script of benches sees it.
#include <cmath>
#include <cstdio>

class BenchVerdict {
public:
    // value / anchor, or NaN when the anchor is not a positive time (a ratio that cannot hold).
    static double ratio(double value, double anchor) { return anchor > 0 ? value / anchor : std::nan(""); }

    // A figure (a ratio, ms, bytes) that must stay at or below its bound.
    bool within(const char *what, double value, double bound) {
        if (std::isfinite(value) && value <= bound)
            return true;
        std::printf("FAILED: %s %.2f is past its bound %g\n", what, value, bound);
        m_ok = false;
        return false;
    }
    // A figure that must stay below its bound.
    bool below(const char *what, double value, double bound) {
        if (std::isfinite(value) && value < bound)
            return true;
        std::printf("FAILED: %s %.2f is not below its bound %g\n", what, value, bound);
        m_ok = false;
        return false;
    }
    // A step that must have done its work.
    bool step(const char *what, bool done) {
        if (!done) {
            std::printf("FAILED: %s\n", what);
            m_ok = false;
        }
        return done;
    }
    bool ok() const { return m_ok; }
    int exitCode() const { return m_ok ? 0 : 1; }

private:
    bool m_ok = true;
};
