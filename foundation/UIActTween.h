#pragma once
// The acts that animate one interface element with one kind of tween component, between a
// start and an end value given at construction. Each Play adds a fresh tween of that kind
// to the element's object (see UIAct); an element that is gone is reported under the act's
// own name and finishes the act at once.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "foundation/UIAct.h"

/// How an act's value becomes its tween's: the same type, or one factor on every axis.
template <class V> V UIActTweenValue(const V& v) {
    return v;
}
inline engine::Vector3 UIActTweenValue(float factor) {
    return {factor, factor, factor};
}

template <class TweenT, class ValueT> class UIActTween : public UIAct {
public:
    /// `name` is the act's type name, used in its error line.
    UIActTween(const char* name, engine::RectTransform* _rectTransform, ValueT _start, ValueT _end,
               float _duration)
        : m_name(name)
        , m_rectTransform(_rectTransform)
        , m_start(_start)
        , m_end(_end)
        , m_duration(_duration) {}

    void Play() override {
        Act::Play();
        engine::RectTransform* element = m_rectTransform.Get();
        if (!element || element->IsDestroying()) return ReportMissingElement(m_name);
        auto* tween = element->gameObject()->template AddComponent<TweenT>();
        tween->from = UIActTweenValue(m_start);
        tween->to = UIActTweenValue(m_end);
        StartTween(*tween, m_duration);
    }
    void Stop() override {
        StopTween();
        Act::Stop();
    }
    void Release() override {
        Act::Release();
        RemoveTween();
        m_rectTransform.Reset();
    }

protected:
    /// The tween of the last Play, while it exists.
    TweenT* played() const { return static_cast<TweenT*>(tween()); }

private:
    const char* m_name;
    engine::Ref<engine::RectTransform> m_rectTransform;
    ValueT m_start;
    ValueT m_end;
    float m_duration;
};
