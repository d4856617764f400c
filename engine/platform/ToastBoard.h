#pragma once
// Internal to the platform module: the toasts waiting and the one on screen. Like Android,
// toasts show one after another, each for its duration. Main thread only.
#include <deque>
#include <memory>
#include <string>

namespace engine {

class Painter;
class Texture2D;
struct TextImage;

class ToastBoard {
public:
    /// Toasts waiting beyond this are dropped (logged), as Android drops a flood of them.
    static constexpr size_t kMaxWaiting = 16;

    static ToastBoard& Instance();

    void Push(std::string text, bool longDuration);
    /// Advances the toast on screen by `seconds` of real time.
    void Advance(float seconds);
    /// The toast on screen; empty when none.
    std::string current() const;
    void Draw(Painter& painter);
    void Clear();

private:
    struct Toast {
        std::string text;
        float duration = 0;
        float elapsed = 0;
    };
    void Next();
    float Alpha() const;

    std::deque<Toast> m_waiting;
    std::unique_ptr<Toast> m_current;
    // Pictures of the toast on screen, made when first drawn at a given font size.
    std::shared_ptr<TextImage> m_text;
    std::shared_ptr<Texture2D> m_pill;
    int m_pixelSize = 0;
};

} // namespace engine
