#include "platform/live/RendererPresenter.h"

#include "platform/host/PictureLayout.h"

namespace platform::live {
namespace {

constexpr Uint32 TextureFormat = SDL_PIXELFORMAT_ARGB8888;  // one that every renderer of SDL takes
// Its pixels: 0xAARRGGBB, opaque (a texture with alpha is blended, so alpha must be full).
constexpr host::ChannelOrder TextureOrder{16, 8, 0, 0xFF000000u};
constexpr host::PictureRect WholeTexture{0, 0, ScreenWidth, ScreenHeight};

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
    : renderer_(renderer), texture_(texture), colours_(host::MakePixelPalette(TextureOrder)) {}

void RendererPresenter::Present(const FrameBuffer& screen) {
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return;
  // A streaming texture's rows are whole 32-bit pixels apart.
  host::PaintPicture(colours_, screen, {static_cast<std::uint32_t*>(pixels), pitch / 4}, WholeTexture);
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
