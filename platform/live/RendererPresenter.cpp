#include "platform/live/RendererPresenter.h"

#include <algorithm>

#include "platform/Palette.h"

namespace platform::live {
namespace {

constexpr Uint32 TextureFormat = SDL_PIXELFORMAT_ARGB8888;  // one that every renderer of SDL takes
// Its pixels: 0xAARRGGBB, opaque (a texture with alpha is blended, so alpha must be full).
constexpr host::ChannelOrder TextureOrder{16, 8, 0, 0xFF000000u};

SDL_Texture* CreateTexture(SDL_Renderer* renderer, int factor) {
  return SDL_CreateTexture(renderer, TextureFormat, SDL_TEXTUREACCESS_STREAMING, ScreenWidth * factor,
                           ScreenHeight * factor);
}

}  // namespace

std::unique_ptr<RendererPresenter> RendererPresenter::Create(SDL_Window* window) {
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
  if (!renderer) return nullptr;
  SDL_Texture* texture = CreateTexture(renderer, 1);
  if (!texture) {
    SDL_DestroyRenderer(renderer);
    return nullptr;
  }
  return std::unique_ptr<RendererPresenter>(new RendererPresenter(renderer, texture));
}

RendererPresenter::RendererPresenter(SDL_Renderer* renderer, SDL_Texture* texture)
    : renderer_(renderer), texture_(texture), colours_(host::MakePixelPalette(TextureOrder)) {}

bool RendererPresenter::UseFactor(int factor) {
  if (factor == factor_) return true;
  SDL_Texture* texture = CreateTexture(renderer_, factor);
  if (!texture) return false;
  SDL_DestroyTexture(texture_);
  texture_ = texture;
  factor_ = factor;
  return true;
}

void RendererPresenter::Present(const FrameBuffer& screen, host::Scaling scaling, const host::Notice& notice) {
  // The whole output, as large as the window is now.
  SDL_RenderSetViewport(renderer_, nullptr);
  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  const host::PictureRect place = host::FitPicture(width, height, scaling);
  // Scaled up far enough that the renderer only shrinks it; where the texture for that
  // cannot be had, the one there is serves.
  UseFactor(std::max(host::PrescaleFactor(ScreenWidth, place.width),
                     host::PrescaleFactor(ScreenHeight, place.height)));
  SDL_SetTextureScaleMode(texture_,
                          host::IsWholeMultiple(place) ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);

  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return;
  // A streaming texture's rows are whole 32-bit pixels apart.
  const host::PictureRect whole{0, 0, ScreenWidth * factor_, ScreenHeight * factor_};
  host::PaintPicture(colours_, screen, {static_cast<std::uint32_t*>(pixels), pitch / 4}, whole);
  SDL_UnlockTexture(texture_);

  const SDL_Rect target{place.x, place.y, place.width, place.height};
  // Mesa's software GL (as under Xvfb) takes a window's new size only at the buffer swap
  // after it: the first picture after a change of size is drawn twice.
  const bool resized = width != outputWidth_ || height != outputHeight_;
  outputWidth_ = width;
  outputHeight_ = height;
  const host::NoticePainting painting = host::LayOutNotice(notice, width, height, place);
  for (int pass = resized ? 2 : 1; pass > 0; --pass) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &target);
    PaintNotice(painting);
    SDL_RenderPresent(renderer_);
  }
}

void RendererPresenter::PaintNotice(const host::NoticePainting& painting) {
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  for (const host::PictureRect& rect : painting.backgrounds) {
    const SDL_Rect area{rect.x, rect.y, rect.width, rect.height};
    SDL_RenderFillRect(renderer_, &area);
  }
  for (const host::NoticeInk& ink : painting.ink) {
    const Rgb& rgb = DefaultPalette[ink.colour & 0x0F];
    SDL_SetRenderDrawColor(renderer_, rgb.red, rgb.green, rgb.blue, 255);
    const SDL_Rect area{ink.rect.x, ink.rect.y, ink.rect.width, ink.rect.height};
    SDL_RenderFillRect(renderer_, &area);
  }
}

}  // namespace platform::live
