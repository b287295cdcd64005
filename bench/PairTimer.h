#pragma once

#include <chrono>
#include <cstdint>

/// Times two workloads side by side, alternating them inside the same benchmark loop, so that
/// machine noise (frequency changes, other processes) lands on both alike; the ratio of the
/// totals is what the physics and navigation benchmarks report.
class PairTimer
{
public:
    /// Runs `f` and adds its duration to the first total.
    template <typename F>
    void TimeFirst(F&& f)
    {
        m_First += Measure(f);
        ++m_FirstRuns;
    }
    /// Runs `f` and adds its duration to the second total.
    template <typename F>
    void TimeSecond(F&& f)
    {
        m_Second += Measure(f);
        ++m_SecondRuns;
    }
    /// Mean nanoseconds of one run of the first workload.
    double FirstNs() const { return m_FirstRuns ? m_First / static_cast<double>(m_FirstRuns) : 0.0; }
    /// Mean nanoseconds of one run of the second workload.
    double SecondNs() const { return m_SecondRuns ? m_Second / static_cast<double>(m_SecondRuns) : 0.0; }
    /// First mean ÷ second mean.
    double Ratio() const { return SecondNs() > 0.0 ? FirstNs() / SecondNs() : 0.0; }

private:
    template <typename F>
    static double Measure(F& f)
    {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        const auto t1 = std::chrono::steady_clock::now();
        return std::chrono::duration<double, std::nano>(t1 - t0).count();
    }

    double m_First = 0.0;
    double m_Second = 0.0;
    std::uint64_t m_FirstRuns = 0;
    std::uint64_t m_SecondRuns = 0;
};
