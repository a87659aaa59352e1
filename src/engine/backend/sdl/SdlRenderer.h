#pragma once
// Draws one frame of the scene with an SDL renderer: the world's sprites through the main
// camera, then the UI. Owns every texture it makes (sprites, text, corner discs).
#include "engine/Math.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

namespace bv
{

class Sprite;
class Image;
class Text;
struct GraphicDraw;

class SdlRenderer
{
public:
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    /// Clears and draws everything into the back buffer (no present).
    void DrawFrame();

private:
    void DrawSprites(int screenHeight);
    void DrawUi(int screenHeight);
    void DrawFocusRing(int screenHeight);
    void DrawImage(const GraphicDraw& draw, const Image& image, SDL_FRect rect);
    void DrawText(const GraphicDraw& draw, const Text& text, SDL_FRect rect);
    struct TextTexture;
    /// The texture of a text at a size, made on first use; nullptr when it cannot be made.
    TextTexture* TextAt(const Text& text, int pixels, int wrapWidth);
    /// The largest size from `pixels` down to `minPixels` at which the text fits `rect`.
    int FittingSize(const Text& text, SDL_FRect rect, int pixels, int minPixels);
    void Copy(SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect& dst, float rotation,
              SDL_FPoint pivot);
    void DrawNineSlice(SDL_Texture* texture, const Sprite& sprite, SDL_FRect rect, float rotation);
    void FillRoundedRect(SDL_FRect rect, float radius, Color color, float rotation);
    void CopyPiece(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst, float rotation,
                   SDL_FPoint pivot);
    SDL_Texture* WhiteTexture();
    void EvictUnused();

    SDL_Texture* SpriteTexture(const Sprite& sprite);
    SDL_Texture* DiscTexture(int radius);
    TTF_Font* GetFont(const std::string& file, int pixels, bool synthesiseBold);

    static void ReleaseSpriteTexture(const Sprite& sprite);

    struct TextTexture final
    {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        int64_t lastUsedFrame = 0;
    };

    SDL_Renderer* m_renderer;
    int64_t m_frame = 0;
    std::unordered_set<const Sprite*> m_spritesWithTexture;
    std::unordered_map<std::string, TextTexture> m_texts;
    struct OpenFont
    {
        TTF_Font* font = nullptr;
        int64_t lastUsedFrame = 0;
    };
    // Each open face holds its file open, so faces of sizes no longer drawn (a window being
    // resized passes through many) are closed again.
    std::map<std::tuple<std::string, int, bool>, OpenFont> m_fonts;
    std::unordered_set<std::string> m_missingFonts;
    std::unordered_map<int, SDL_Texture*> m_discs;
    std::unordered_map<std::string, int> m_fittingSizes;
    SDL_Texture* m_white = nullptr; // one pixel, for turned plain rectangles
};

} // namespace bv
