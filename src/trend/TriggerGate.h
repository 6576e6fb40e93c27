#pragma once

namespace kx {

// The trigger: a level condition on one channel that gates plotting. Armed only at start;
// single shot disarms it at the first pass whose condition holds.
class TriggerGate
{
public:
    int channel = 0;    // 0 "Auto" (no trigger), 1..6
    double level = 0.0; // in the channel's real units
    bool fall = false;  // "Fall": value <= level; "Rise": value >= level
    bool singleShot = false;

    bool armed() const { return m_armed; }
    void arm() { m_armed = channel >= 1 && channel <= 6; }
    void disarm() { m_armed = false; }

    // Whether this pass may plot, from the converted trigger-channel value.
    bool test(double value)
    {
        const bool holds = fall ? value <= level : value >= level;
        if (holds && singleShot)
            m_armed = false;
        return holds;
    }

private:
    bool m_armed = false;
};

} // namespace kx
