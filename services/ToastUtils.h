#pragma once
// Android's short toast, as the game-box plugin offers it. Safe from any thread: the toast is
// made and shown on Android's interface thread.
#include <string>

class ToastUtils {
public:
    /// A short toast with `text` ("makeText" of android.widget.Toast with LENGTH_SHORT, then
    /// "show"), run on the interface thread through PavoContext::RunOnUIThread. Off Android
    /// the bridge answers null and nothing is shown.
    static void showToast(const std::string& text);
};
