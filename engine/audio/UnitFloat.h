#pragma once
// A float that always lies within 0…Max: with Max 1, assigning 2 stores 1, assigning -1 or NaN
// stores 0. Reads and writes like a plain float, and is reflected as one.
#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"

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

    static const TypeDesc& Desc() {
        static const TypeDesc d{TypeDesc::Kind::Float, "float",
                                [](const void* p, WriteContext&) {
                                    return Value(double(static_cast<const BoundedFloat*>(p)->m_value));
                                },
                                [](void* p, const Value& v, ReadContext& c) {
                                    double x;
                                    if (!detail::ReadDouble(x, v, c)) return false;
                                    *static_cast<BoundedFloat*>(p) = float(x);
                                    return true;
                                }};
        return d;
    }

private:
    static float Clamp(float v) { return std::isnan(v) ? 0.f : std::clamp(v, 0.f, float(Max)); }
    float m_value = 1;
};

using UnitFloat = BoundedFloat<1>;
/// A source's volume: 1 is the clip as recorded; up to 4 amplifies (clipped at full scale).
using VolumeFloat = BoundedFloat<4>;

} // namespace engine
