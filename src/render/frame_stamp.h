#pragma once
// What a frame of a picture is drawn from, as one stamp: the scene built for it
// (TPicture::SceneStamp), the camera and the size, the lights, fog and drawing switches, the
// scheme drawn with and every overlay object drawn. A frame keeps the stamp it was drawn from
// (TPicture::DrawnFrom): while the two are equal the frame shows what the picture holds.
#include <cstdint>

struct TPicture;

std::uint64_t FrameSourceStamp(const TPicture& pic);
// Whether the frame drawn last shows what the picture holds now.
bool FrameIsCurrent(const TPicture& pic);
