#pragma once
// The picture through SDL's renderer, for a display whose window surface SDL cannot give
// (an X screen of 30-bit colour has no surface format SDL knows): one streaming texture of
// the picture scaled up by a whole factor, drawn by the renderer into the picture's place
// on black, 1:1 at a whole multiple, else scaled down linearly (sharp pixels, as
// platform/host/SharpScaling.h describes). Every present sends the whole picture, so this
// path is only taken where the window's own surface is not to be had.
#include <SDL.h>

#include <memory>

#include "platform/FrameBuffer.h"
#include "platform/host/FrameToRgb.h"
#include "platform/host/NoticeLayout.h"
#include "platform/host/PictureLayout.h"

namespace platform::live {

class RendererPresenter {
 public:
  // A renderer for the window (SDL may replace the window's X window to give it a
  // renderer's visual); nullptr when no renderer of SDL can draw on it.
  static std::unique_ptr<RendererPresenter> Create(SDL_Window* window);
  // Nothing is torn down, as for the window: the process ends, and with it all of them.
  ~RendererPresenter() = default;
  RendererPresenter(const RendererPresenter&) = delete;
  RendererPresenter& operator=(const RendererPresenter&) = delete;

  // With the host's notice where host::LayOutNotice puts it.
  void Present(const FrameBuffer& screen, host::Scaling scaling, const host::Notice& notice);

 private:
  RendererPresenter(SDL_Renderer* renderer, SDL_Texture* texture);
  // The texture for a picture scaled up by this factor; false when there is none.
  bool UseFactor(int factor);
  void PaintNotice(const host::NoticePainting& painting);

  SDL_Renderer* renderer_;
  SDL_Texture* texture_;
  int factor_ = 1;              // the texture's size, in multiples of the picture
  host::PixelPalette colours_;  // the palette as the texture's pixels
  int outputWidth_ = 0;         // the output's size at the last present
  int outputHeight_ = 0;
};

}  // namespace platform::live
