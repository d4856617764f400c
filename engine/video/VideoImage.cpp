/*
 * Draws a video player's current picture as a raw image. When the player's frame serial has moved
 * on, the pixels are copied into a texture owned by this element, and then the base class draws
 * it. With aspectFill the texture coordinates are set first, to crop the picture to the rectangle.
 */
#include "engine/video/VideoImage.h"

#include "engine/core/GameObject.h"
#include "engine/video/VideoPlayer.h"

namespace engine {

VideoPlayer* VideoImage::Player() const {
    if (VideoPlayer* p = videoPlayer.Get()) return p;
    return GetComponent<VideoPlayer>();
}

// A 1920x1080 video in a square has aspect 1.78 against 1, so part is 0.5625 and the view starts
// at 0.21875, cutting both sides equally. An empty size leaves uvRect as it was.
void VideoImage::FitUv(int w, int h) {
    const Rect r = ScreenRect();
    if (w <= 0 || h <= 0 || r.width <= 0 || r.height <= 0) return;
    const float video = float(w) / float(h), box = r.width / r.height;
    // The middle part of the video that has the rectangle's aspect.
    if (video > box) {
        const float part = box / video;
        uvRect = Rect{(1 - part) / 2, 0, part, 1};
    } else {
        const float part = video / box;
        uvRect = Rect{0, (1 - part) / 2, 1, part};
    }
}

void VideoImage::DrawGraphic(Painter& painter) {
    VideoPlayer* player = Player();
    const uint8_t* rgba = player ? player->framePixels() : nullptr;
    if (!rgba) return;
    const int w = player->width(), h = player->height();
    if (player->frameSerial() != m_serial || !texture) {
        if (!texture || texture->width() != w || texture->height() != h)
            texture = std::make_shared<Texture2D>(w, h);
        std::vector<uint32_t>& px = texture->mutablePixels();
        const size_t n = size_t(w) * size_t(h);
        for (size_t i = 0; i < n; ++i) {
            const uint8_t* p = rgba + i * 4;
            // Reorders RGBA bytes into 0xAARRGGBB: 16, 32, 48, 255 becomes 0xFF102030.
            px[i] = (uint32_t(p[3]) << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | uint32_t(p[2]);
        }
        texture->Apply();
        m_serial = player->frameSerial();
    }
    // Done on each draw, since the rectangle can change without a new frame.
    if (aspectFill) FitUv(w, h);
    RawImage::DrawGraphic(painter);
}

} // namespace engine
