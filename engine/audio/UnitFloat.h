#pragma once
// A float that always lies within 0…1: assigning 2 stores 1, assigning -1 or NaN stores 0.
// Reads and writes like a plain float, and is reflected as one.
#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"

namespace engine {

class UnitFloat {
public:
    constexpr UnitFloat() = default;
    UnitFloat(float v)
        : m_value(Clamp(v)) {} // NOLINT: implicit on purpose
    UnitFloat& operator=(float v) {
        m_value = Clamp(v);
        return *this;
    }
    operator float() const { return m_value; } // NOLINT
    float value() const { return m_value; }

    static const TypeDesc& Desc() {
        static const TypeDesc d{TypeDesc::Kind::Float, "float",
                                [](const void* p, WriteContext&) {
                                    return Value(double(static_cast<const UnitFloat*>(p)->m_value));
                                },
                                [](void* p, const Value& v, ReadContext& c) {
                                    double x;
                                    if (!detail::ReadDouble(x, v, c)) return false;
                                    *static_cast<UnitFloat*>(p) = float(x);
                                    return true;
                                }};
        return d;
    }

private:
    static float Clamp(float v) { return std::isnan(v) ? 0.f : std::clamp(v, 0.f, 1.f); }
    float m_value = 1;
};

} // namespace engine
