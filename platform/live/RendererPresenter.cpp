#include "platform/live/RendererPresenter.h"

#include <cstring>

#include "platform/Palette.h"
#include "platform/host/PictureLayout.h"

namespace platform::live {
namespace {

constexpr Uint32 TextureFormat = SDL_PIXELFORMAT_ARGB8888;  // one that every renderer of SDL takes

}  // namespace

std::unique_ptr<RendererPresenter> RendererPresenter::Create(SDL_Window* window) {
  // Sharp pixels when the renderer scales the texture up.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
  if (!renderer) return nullptr;
  SDL_Texture* texture =
      SDL_CreateTexture(renderer, TextureFormat, SDL_TEXTUREACCESS_STREAMING, ScreenWidth, ScreenHeight);
  if (!texture) {
    SDL_DestroyRenderer(renderer);
    return nullptr;
  }
  return std::unique_ptr<RendererPresenter>(new RendererPresenter(renderer, texture));
}

RendererPresenter::RendererPresenter(SDL_Renderer* renderer, SDL_Texture* texture)
    : renderer_(renderer), texture_(texture) {
  SDL_PixelFormat* format = SDL_AllocFormat(TextureFormat);
  for (std::size_t i = 0; i < colours_.size(); ++i) {
    const Rgb& rgb = DefaultPalette[i];
    colours_[i] = SDL_MapRGB(format, rgb.red, rgb.green, rgb.blue);
  }
  SDL_FreeFormat(format);
}

void RendererPresenter::Present(const FrameBuffer& screen) {
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return;
  const std::uint8_t* from = screen.Data().data();
  for (int y = 0; y < ScreenHeight; ++y) {
    auto* to = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) + y * pitch);
    for (int x = 0; x < ScreenWidth; ++x)
      to[x] = colours_[*from++];
  }
  SDL_UnlockTexture(texture_);

  // The whole output, as large as the window is now.
  SDL_RenderSetViewport(renderer_, nullptr);
  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  const host::PictureRect place = host::FitPicture(width, height);
  const SDL_Rect target{place.x, place.y, place.width, place.height};
  // Mesa's software GL (as under Xvfb) takes a window's new size only at the buffer swap
  // after it: the first picture after a change of size is drawn twice.
  const bool resized = width != outputWidth_ || height != outputHeight_;
  outputWidth_ = width;
  outputHeight_ = height;
  for (int pass = resized ? 2 : 1; pass > 0; --pass) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &target);
    SDL_RenderPresent(renderer_);
  }
}

}  // namespace platform::live
