#pragma once
// A float that always lies within 0…Max: with Max 1, assigning 2 stores 1, assigning -1 or NaN
// stores 0. Reads and writes like a plain float, and is reflected as one.
#include <algorithm>
#include <cmath>

namespace engine {

template <int Max> class BoundedFloat {
public:
    constexpr BoundedFloat() = default;
    BoundedFloat(float v)
        : m_value(Clamp(v)) {} // NOLINT: implicit on purpose
    BoundedFloat& operator=(float v) {
        m_value = Clamp(v);
        return *this;
    }
    operator float() const { return m_value; } // NOLINT
    float value() const { return m_value; }

    /// Files and the driver see a plain float.
    using ReflectedAs = float;

private:
    static float Clamp(float v) { return std::isnan(v) ? 0.f : std::clamp(v, 0.f, float(Max)); }
    float m_value = 1;
};

using UnitFloat = BoundedFloat<1>;
/// A source's volume: 1 is the clip as recorded; up to 4 amplifies (clipped at full scale).
using VolumeFloat = BoundedFloat<4>;

} // namespace engine
