#include "engine/backend/sdl/SdlRenderer.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/KeyFocus.h"
#include "engine/ui/Widgets.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace bv
{

namespace
{

constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kDefaultBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr int64_t kTextKeepFrames = 300; // a text texture or face unused this long is dropped
constexpr int64_t kEvictEveryFrames = 60;

SdlRenderer* s_active = nullptr; // the renderer whose textures sprites hold
// Marks a sprite whose texture could not be made, so that it is tried (and logged) once.
char s_noTexture = 0;

void DestroySpriteTexture(const Sprite& sprite)
{
    if (sprite.backendTexture && sprite.backendTexture != &s_noTexture)
        SDL_DestroyTexture(static_cast<SDL_Texture*>(sprite.backendTexture));
    sprite.backendTexture = nullptr;
}

Uint8 ToByte(float v)
{
    return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f));
}

void SetTint(SDL_Texture* texture, Color color)
{
    SDL_SetTextureColorMod(texture, ToByte(color.r), ToByte(color.g), ToByte(color.b));
    SDL_SetTextureAlphaMod(texture, ToByte(color.a));
}

/// A screen rect (origin bottom left) as an SDL rect (origin top left).
SDL_FRect ToSdl(const Rect& r, int screenHeight)
{
    return {r.x, static_cast<float>(screenHeight) - r.y - r.height, r.width, r.height};
}

SDL_Rect Snap(const SDL_FRect& r)
{
    const int left = static_cast<int>(std::lround(r.x));
    const int top = static_cast<int>(std::lround(r.y));
    const int right = static_cast<int>(std::lround(r.x + r.w));
    const int bottom = static_cast<int>(std::lround(r.y + r.h));
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b)
{
    SDL_Rect out{};
    if (!SDL_IntersectRect(&a, &b, &out))
        return {a.x, a.y, 0, 0};
    return out;
}

} // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : m_renderer(renderer)
{
    s_active = this;
    Sprite::releaseBackendTexture = &SdlRenderer::ReleaseSpriteTexture;
}

SdlRenderer::~SdlRenderer()
{
    // Sprites may outlive the window (the art is cached for the whole run).
    for (const Sprite* sprite : m_spritesWithTexture)
    {
        DestroySpriteTexture(*sprite);
    }
    m_spritesWithTexture.clear();
    if (s_active == this)
    {
        s_active = nullptr;
        Sprite::releaseBackendTexture = nullptr;
    }
    for (auto& [key, entry] : m_texts)
        SDL_DestroyTexture(entry.texture);
    for (auto& [radius, texture] : m_discs)
        SDL_DestroyTexture(texture);
    for (auto& [key, open] : m_fonts)
        TTF_CloseFont(open.font);
    if (m_white)
        SDL_DestroyTexture(m_white);
}

void SdlRenderer::ReleaseSpriteTexture(const Sprite& sprite)
{
    DestroySpriteTexture(sprite);
    if (s_active)
        s_active->m_spritesWithTexture.erase(&sprite);
}

void SdlRenderer::DrawFrame()
{
    ++m_frame;
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(m_renderer, &width, &height);

    const Camera* camera = Camera::Main();
    const Color background = camera ? camera->backgroundColor : Color::Black();
    SDL_RenderSetClipRect(m_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_renderer, ToByte(background.r), ToByte(background.g),
                           ToByte(background.b), 255);
    SDL_RenderClear(m_renderer);

    DrawSprites(height);
    DrawUi(height);
    DrawFocusRing(height);
    if (m_frame % kEvictEveryFrames == 0)
        EvictUnused();
}

// --- focus ring ----------------------------------------------------------------------

// Over everything, so that the player playing with keys always sees where they are: a light
// band with a dark edge inside, readable on the light cards and on the dark board alike.
void SdlRenderer::DrawFocusRing(int screenHeight)
{
    const std::optional<Rect> ring = KeyFocus::RingRect();
    if (!ring)
        return;
    const float scale = Canvas::ScaleFactor();
    const float band = std::max(3.0f, 9.0f * scale);
    const float edge = std::max(1.0f, 3.0f * scale);
    const SDL_FRect outer = ToSdl(*ring, screenHeight);
    auto frame = [this](SDL_FRect r, float width, Color color)
    {
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(m_renderer, ToByte(color.r), ToByte(color.g), ToByte(color.b),
                               ToByte(color.a));
        const SDL_FRect sides[] = {{r.x, r.y, r.w, width},
                                   {r.x, r.y + r.h - width, r.w, width},
                                   {r.x, r.y + width, width, r.h - 2 * width},
                                   {r.x + r.w - width, r.y + width, width, r.h - 2 * width}};
        SDL_RenderFillRectsF(m_renderer, sides, 4);
    };
    SDL_RenderSetClipRect(m_renderer, nullptr);
    frame(outer, band, Color::Rgb(255, 214, 64));
    frame({outer.x + band, outer.y + band, outer.w - 2 * band, outer.h - 2 * band}, edge,
          Color::Rgb(40, 30, 10, 200));
}

// --- world ---------------------------------------------------------------------------

void SdlRenderer::DrawSprites(int screenHeight)
{
    const Camera* camera = Camera::Main();
    if (!camera)
        return;
    std::vector<SpriteRenderer*> renderers;
    renderers.reserve(SpriteRenderer::All().size());
    for (SpriteRenderer* r : SpriteRenderer::All())
        if (r->sprite && r->color.a > 0.0f && r->IsActiveAndEnabled())
            renderers.push_back(r);
    SortForDrawing(renderers);

    const float pixelsPerUnit = 1.0f / camera->UnitsPerPixel();
    const float screenWidth = static_cast<float>(Screen::Width());
    for (SpriteRenderer* r : renderers)
    {
        const Transform& t = r->transform();
        const Vec2 scale = t.LossyScale();
        const Vec2 size = r->DrawSize();
        const float w = size.x * std::abs(scale.x) * pixelsPerUnit;
        const float h = size.y * std::abs(scale.y) * pixelsPerUnit;
        if (w <= 0.0f || h <= 0.0f)
            continue;
        const Vec2 centre = camera->WorldToScreenPoint(t.Position());
        const float reach = std::hypot(w, h) * 0.5f; // covers any rotation
        if (centre.x + reach < 0.0f || centre.x - reach > screenWidth || centre.y + reach < 0.0f ||
            centre.y - reach > static_cast<float>(screenHeight))
            continue;
        SDL_Texture* texture = SpriteTexture(*r->sprite);
        if (!texture)
            continue;
        SetTint(texture, r->color);
        const SDL_FRect dst{centre.x - w * 0.5f,
                            static_cast<float>(screenHeight) - centre.y - h * 0.5f, w, h};
        const int flip =
            (scale.x < 0.0f ? SDL_FLIP_HORIZONTAL : 0) | (scale.y < 0.0f ? SDL_FLIP_VERTICAL : 0);
        // The world turns counter-clockwise with y up; SDL turns clockwise with y down.
        SDL_RenderCopyExF(m_renderer, texture, nullptr, &dst, -t.Rotation(), nullptr,
                          static_cast<SDL_RendererFlip>(flip));
    }
}

SDL_Texture* SdlRenderer::SpriteTexture(const Sprite& sprite)
{
    if (sprite.backendTexture == &s_noTexture)
        return nullptr;
    if (sprite.backendTexture)
        return static_cast<SDL_Texture*>(sprite.backendTexture);
    SDL_Texture* texture =
        SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                          sprite.Width(), sprite.Height());
    if (!texture)
    {
        Log::Warning("Sprite {}: no texture ({})", sprite.Name(), SDL_GetError());
        sprite.backendTexture = &s_noTexture;
        m_spritesWithTexture.insert(&sprite);
        return nullptr;
    }
    SDL_UpdateTexture(texture, nullptr, sprite.Pixels().data(), sprite.Width() * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    sprite.backendTexture = texture;
    m_spritesWithTexture.insert(&sprite);
    return texture;
}

// --- UI ------------------------------------------------------------------------------

void SdlRenderer::DrawUi(int screenHeight)
{
    const SDL_Rect everything{0, 0, Screen::Width(), screenHeight};
    for (const GraphicDraw& draw : CollectGraphicsForDrawing())
    {
        if (draw.color.a <= 0.0f || draw.rect.width <= 0.0f || draw.rect.height <= 0.0f)
            continue;
        const SDL_FRect rect = ToSdl(draw.rect, screenHeight);
        SDL_Rect clip = draw.clip ? Snap(ToSdl(*draw.clip, screenHeight)) : everything;
        const auto* image = dynamic_cast<const Image*>(draw.graphic);
        if (image && image->fillAmount < 1.0f)
        {
            SDL_FRect filled = rect;
            filled.w = rect.w * Clamp01(image->fillAmount);
            clip = Intersect(clip, Snap(filled));
        }
        if (clip.w <= 0 || clip.h <= 0)
            continue;
        SDL_RenderSetClipRect(m_renderer, &clip);
        if (image)
            DrawImage(draw, *image, rect);
        else if (const auto* text = dynamic_cast<const Text*>(draw.graphic))
            DrawText(draw, *text, rect);
    }
    SDL_RenderSetClipRect(m_renderer, nullptr);
}

void SdlRenderer::Copy(SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect& dst,
                       float rotation, SDL_FPoint pivot)
{
    if (rotation == 0.0f)
    {
        SDL_RenderCopyF(m_renderer, texture, src, &dst);
        return;
    }
    // Counter-clockwise with y up is clockwise-negative for SDL.
    const SDL_FPoint centre{pivot.x - dst.x, pivot.y - dst.y};
    SDL_RenderCopyExF(m_renderer, texture, src, &dst, -rotation, &centre, SDL_FLIP_NONE);
}

void SdlRenderer::DrawImage(const GraphicDraw& draw, const Image& image, SDL_FRect rect)
{
    const SDL_FPoint pivot{rect.x + rect.w * 0.5f, rect.y + rect.h * 0.5f};
    if (!image.sprite)
    {
        const float radius = image.cornerRadius * Canvas::ScaleFactor();
        if (radius >= 1.0f)
        {
            FillRoundedRect(rect, radius, draw.color, draw.rotation);
            return;
        }
        if (draw.rotation != 0.0f)
            if (SDL_Texture* white = WhiteTexture())
            {
                SetTint(white, draw.color);
                Copy(white, nullptr, rect, draw.rotation, pivot);
                return;
            }
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(m_renderer, ToByte(draw.color.r), ToByte(draw.color.g),
                               ToByte(draw.color.b), ToByte(draw.color.a));
        SDL_RenderFillRectF(m_renderer, &rect);
        return;
    }
    const Sprite& sprite = *image.sprite;
    SDL_Texture* texture = SpriteTexture(sprite);
    if (!texture)
        return;
    SetTint(texture, draw.color);
    if (image.preserveAspect)
    {
        const float scale = std::min(rect.w / sprite.Width(), rect.h / sprite.Height());
        const float w = sprite.Width() * scale;
        const float h = sprite.Height() * scale;
        const SDL_FRect fitted{rect.x + (rect.w - w) * 0.5f, rect.y + (rect.h - h) * 0.5f, w, h};
        Copy(texture, nullptr, fitted, draw.rotation, pivot);
        return;
    }
    if (sprite.border > 0)
    {
        DrawNineSlice(texture, sprite, rect, draw.rotation);
        return;
    }
    Copy(texture, nullptr, rect, draw.rotation, pivot);
}

SDL_Texture* SdlRenderer::WhiteTexture()
{
    if (!m_white)
    {
        const uint32_t white = 0xffffffffu;
        m_white =
            SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
        if (m_white)
        {
            SDL_UpdateTexture(m_white, nullptr, &white, 4);
            SDL_SetTextureBlendMode(m_white, SDL_BLENDMODE_BLEND);
        }
    }
    return m_white;
}

void SdlRenderer::CopyPiece(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst,
                            float rotation, SDL_FPoint pivot)
{
    const SDL_FRect to{static_cast<float>(dst.x), static_cast<float>(dst.y),
                       static_cast<float>(dst.w), static_cast<float>(dst.h)};
    Copy(texture, &src, to, rotation, pivot);
}

// The pieces of a turned picture all turn about the centre of the whole.
void SdlRenderer::DrawNineSlice(SDL_Texture* texture, const Sprite& sprite, SDL_FRect rect,
                                float rotation)
{
    const SDL_FPoint pivot{rect.x + rect.w * 0.5f, rect.y + rect.h * 0.5f};
    const int border = std::min({sprite.border, sprite.Width() / 2, sprite.Height() / 2});
    // The border keeps its size in reference units, shrunk only when the rect is too small.
    const float wanted = border * Canvas::ScaleFactor();
    const float edge = std::min({wanted, rect.w * 0.5f, rect.h * 0.5f});
    const SDL_Rect whole = Snap(rect);
    const int e = static_cast<int>(std::lround(edge));
    const int srcX[4] = {0, border, sprite.Width() - border, sprite.Width()};
    const int srcY[4] = {0, border, sprite.Height() - border, sprite.Height()};
    const int dstX[4] = {whole.x, whole.x + e, whole.x + whole.w - e, whole.x + whole.w};
    const int dstY[4] = {whole.y, whole.y + e, whole.y + whole.h - e, whole.y + whole.h};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
        {
            const SDL_Rect src{srcX[column], srcY[row], srcX[column + 1] - srcX[column],
                               srcY[row + 1] - srcY[row]};
            const SDL_Rect dst{dstX[column], dstY[row], dstX[column + 1] - dstX[column],
                               dstY[row + 1] - dstY[row]};
            if (src.w > 0 && src.h > 0 && dst.w > 0 && dst.h > 0)
                CopyPiece(texture, src, dst, rotation, pivot);
        }
}

SDL_Texture* SdlRenderer::DiscTexture(int radius)
{
    if (auto it = m_discs.find(radius); it != m_discs.end())
        return it->second;
    const int size = radius * 2;
    std::vector<uint32_t> pixels(static_cast<size_t>(size) * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const float d = std::hypot(x + 0.5f - radius, y + 0.5f - radius) - radius;
            const uint32_t alpha = ToByte(0.5f - d);
            pixels[static_cast<size_t>(y) * size + x] = (alpha << 24) | 0x00ffffffu;
        }
    SDL_Texture* texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STATIC, size, size);
    if (texture)
    {
        SDL_UpdateTexture(texture, nullptr, pixels.data(), size * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    m_discs.emplace(radius, texture);
    return texture;
}

void SdlRenderer::FillRoundedRect(SDL_FRect rect, float radius, Color color, float rotation)
{
    const SDL_FPoint pivot{rect.x + rect.w * 0.5f, rect.y + rect.h * 0.5f};
    SDL_Texture* white = rotation != 0.0f ? WhiteTexture() : nullptr;
    if (white)
        SetTint(white, color);
    const SDL_Rect r = Snap(rect);
    const int corner = std::min({static_cast<int>(std::lround(radius)), r.w / 2, r.h / 2});
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(m_renderer, ToByte(color.r), ToByte(color.g), ToByte(color.b),
                           ToByte(color.a));
    SDL_Texture* disc = corner > 0 ? DiscTexture(corner) : nullptr;
    if (!disc)
    {
        SDL_RenderFillRect(m_renderer, &r);
        return;
    }
    // Three bands and four quarter discs that do not overlap, so translucent fills stay even.
    const SDL_Rect bands[3] = {
        {r.x + corner, r.y, r.w - 2 * corner, r.h},
        {r.x, r.y + corner, corner, r.h - 2 * corner},
        {r.x + r.w - corner, r.y + corner, corner, r.h - 2 * corner},
    };
    for (const SDL_Rect& band : bands)
    {
        if (band.w <= 0 || band.h <= 0)
            continue;
        if (white)
            CopyPiece(white, {0, 0, 1, 1}, band, rotation, pivot);
        else
            SDL_RenderFillRect(m_renderer, &band);
    }
    SetTint(disc, color);
    for (int i = 0; i < 4; ++i)
    {
        const int right = i % 2;
        const int bottom = i / 2;
        const SDL_Rect src{right * corner, bottom * corner, corner, corner};
        const SDL_Rect dst{r.x + right * (r.w - corner), r.y + bottom * (r.h - corner), corner,
                           corner};
        CopyPiece(disc, src, dst, rotation, pivot);
    }
}

TTF_Font* SdlRenderer::GetFont(const std::string& file, int pixels, bool synthesiseBold)
{
    const auto key = std::make_tuple(file, pixels, synthesiseBold);
    if (auto it = m_fonts.find(key); it != m_fonts.end())
    {
        it->second.lastUsedFrame = m_frame;
        return it->second.font;
    }
    TTF_Font* font = TTF_OpenFont(file.c_str(), pixels);
    if (!font)
    {
        if (m_missingFonts.insert(file).second)
            Log::Warning("Font {}: cannot open ({})", file, TTF_GetError());
        return nullptr;
    }
    if (synthesiseBold)
        TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    m_fonts.emplace(key, OpenFont{font, m_frame});
    return font;
}

SdlRenderer::TextTexture* SdlRenderer::TextAt(const Text& text, int pixels, int wrapWidth)
{
    const bool customFont = text.font && !text.font->File().empty();
    const std::string file =
        customFont ? text.font->File() : (text.bold ? kDefaultBoldFont : kDefaultFont);
    const std::string key = fmt::format("{}|{}|{}|{}|{}|{}", file, pixels, text.bold, wrapWidth,
                                        static_cast<int>(text.align), text.text);
    auto it = m_texts.find(key);
    if (it == m_texts.end())
    {
        TTF_Font* font = GetFont(file, pixels, customFont && text.bold);
        if (!font)
            return nullptr;
        TTF_SetFontWrappedAlign(font, text.align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                      : text.align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                       : TTF_WRAPPED_ALIGN_CENTER);
        // Drawn white and tinted when copied, so fades and colour changes cost nothing.
        SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(
            font, text.text.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(wrapWidth));
        if (!surface)
            return nullptr;
        TextTexture entry;
        entry.texture = SDL_CreateTextureFromSurface(m_renderer, surface);
        entry.width = surface->w;
        entry.height = surface->h;
        SDL_FreeSurface(surface);
        if (!entry.texture)
            return nullptr;
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        it = m_texts.emplace(key, entry).first;
    }
    it->second.lastUsedFrame = m_frame;
    return &it->second;
}

int SdlRenderer::FittingSize(const Text& text, SDL_FRect rect, int pixels, int minPixels)
{
    const int wrapWidth = text.wrap ? std::max(1, static_cast<int>(rect.w)) : 0;
    const std::string key = fmt::format("{}|{}|{}|{}|{}|{}|{}|{}", static_cast<int>(rect.w),
                                        static_cast<int>(rect.h), pixels, minPixels, text.bold,
                                        text.wrap, text.font ? text.font->File() : "", text.text);
    if (auto it = m_fittingSizes.find(key); it != m_fittingSizes.end())
        return it->second;
    auto fits = [&](int size)
    {
        const TextTexture* entry = TextAt(text, size, wrapWidth);
        return entry && entry->width <= rect.w + 0.5f && entry->height <= rect.h + 0.5f;
    };
    int found = pixels;
    if (!fits(pixels))
    {
        int low = minPixels; // the floor is used even when it does not fit
        int high = pixels - 1;
        while (low < high)
        {
            const int mid = (low + high + 1) / 2;
            if (fits(mid))
                low = mid;
            else
                high = mid - 1;
        }
        found = low;
    }
    if (m_fittingSizes.size() > 4096)
        m_fittingSizes.clear();
    m_fittingSizes.emplace(key, found);
    return found;
}

void SdlRenderer::DrawText(const GraphicDraw& draw, const Text& text, SDL_FRect rect)
{
    if (text.text.empty())
        return;
    const float scale = Canvas::ScaleFactor();
    int pixels = static_cast<int>(std::lround(text.fontSize * scale));
    if (text.minFontSize > 0.0f)
    {
        const int minPixels = std::max(1, static_cast<int>(std::lround(text.minFontSize * scale)));
        if (minPixels < pixels)
            pixels = FittingSize(text, rect, pixels, minPixels);
    }
    if (pixels < 1)
        return;
    const int wrapWidth = text.wrap ? std::max(1, static_cast<int>(rect.w)) : 0;
    const TextTexture* entry = TextAt(text, pixels, wrapWidth);
    if (!entry)
        return;
    const float w = static_cast<float>(entry->width);
    const float h = static_cast<float>(entry->height);
    float x = rect.x + (rect.w - w) * 0.5f;
    if (text.align == TextAlign::Left)
        x = rect.x;
    else if (text.align == TextAlign::Right)
        x = rect.x + rect.w - w;
    const SDL_FRect dst{std::round(x), std::round(rect.y + (rect.h - h) * 0.5f), w, h};
    // What decorations of the text (an underline) place themselves by; DejaVu's line skip.
    text.drawnLayout = Text::Layout{
        .block = {dst.x, static_cast<float>(Screen::Height()) - (dst.y + dst.h), dst.w, dst.h},
        .lineHeight = std::min(h, static_cast<float>(pixels) * 1.17f)};
    SetTint(entry->texture, draw.color);
    Copy(entry->texture, nullptr, dst, draw.rotation,
         {rect.x + rect.w * 0.5f, rect.y + rect.h * 0.5f});
}

void SdlRenderer::EvictUnused()
{
    std::erase_if(m_texts,
                  [this](auto& item)
                  {
                      if (m_frame - item.second.lastUsedFrame <= kTextKeepFrames)
                          return false;
                      SDL_DestroyTexture(item.second.texture);
                      return true;
                  });
    std::erase_if(m_fonts,
                  [this](auto& item)
                  {
                      if (m_frame - item.second.lastUsedFrame <= kTextKeepFrames)
                          return false;
                      TTF_CloseFont(item.second.font);
                      return true;
                  });
}

} // namespace bv
