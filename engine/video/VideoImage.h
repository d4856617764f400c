#pragma once
// An interface element showing a video player's current picture over its rectangle: with
// `aspectFill` it keeps the video's aspect and cuts off what does not fit, otherwise it is
// stretched. The picture is copied only when it is
// drawn and the player has a newer frame; before the first frame nothing is drawn.
#include <cstdint>

#include "engine/ui/RawImage.h"

namespace engine {

class VideoPlayer;

class VideoImage : public RawImage {
public:
    /// The player to show; unset: the player on the same object.
    Ref<VideoPlayer> videoPlayer;
    bool aspectFill = true;

    void DrawGraphic(Painter& painter) override;

    template <class Self> static void Reflect(TypeBuilder<Self>& t) {
        RawImage::Reflect(t);
        t.Field("videoPlayer", &VideoImage::videoPlayer);
        t.Field("aspectFill", &VideoImage::aspectFill);
    }

private:
    VideoPlayer* Player() const;
    void FitUv(int w, int h);

    uint64_t m_serial = 0; // the player's frame serial last copied
};

} // namespace engine
