#pragma once
// Time left over when a tween or timer ends part-way through a frame. While a completion
// callback runs, the leftover is "carried": a tween, tween component or timer started from
// inside the callback begins that far along, so a chain of steps keeps exact time instead of
// losing up to a frame per step.
namespace engine {

class CarriedTime {
public:
    /// Seconds carried by the callback now running; 0 outside callbacks.
    static float Current() { return s_current; }

    /// Carries `seconds` for its lifetime (nests; the outer value comes back afterwards).
    class Scope {
    public:
        explicit Scope(float seconds)
            : m_previous(s_current) {
            s_current = seconds > 0 ? seconds : 0;
        }
        ~Scope() { s_current = m_previous; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        float m_previous;
    };

private:
    static inline float s_current = 0;
};

} // namespace engine
