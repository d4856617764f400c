/*
 * Tracks the current presenter in one global pointer: the latest BecomeCurrent wins, and only that
 * presenter's destructor clears it.
 */
#include "engine/render/FullScreenPresenter.h"

namespace engine {

namespace {
FullScreenPresenter* g_current = nullptr;
} // namespace

FullScreenPresenter* FullScreenPresenter::Current() {
    return g_current;
}

void FullScreenPresenter::BecomeCurrent() {
    g_current = this;
}

FullScreenPresenter::~FullScreenPresenter() {
    if (g_current == this) g_current = nullptr;
}

} // namespace engine
