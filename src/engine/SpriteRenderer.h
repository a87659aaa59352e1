#pragma once
// Pictures and their drawing. A Sprite is an RGBA picture with a pivot at its centre and a
// size in world units (pixels / pixelsPerUnit). Pictures come from PNG files under the
// content folder or are made by code (Sprite::FromPixels).
#include "engine/Component.h"
#include "engine/Math.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bv
{

class Sprite
{
public:
    /// `pixels` holds width * height RGBA bytes, the top row first.
    static std::shared_ptr<Sprite> FromPixels(std::string name, int width, int height,
                                              std::vector<uint8_t> pixels,
                                              float pixelsPerUnit = 100.0f);
    /// Reads a PNG file; none (and one log line) when it cannot.
    static std::shared_ptr<Sprite> LoadPng(const std::string& file, float pixelsPerUnit = 100.0f);
    /// A picture of a known size whose pixels `paint` makes when they are first asked for
    /// (main thread only): a run without a window never asks, and is spared the painting.
    static std::shared_ptr<Sprite> Deferred(std::string name, int width, int height,
                                            std::function<std::vector<uint8_t>()> paint,
                                            float pixelsPerUnit = 100.0f);

    [[nodiscard]] const std::string& Name() const { return m_name; }
    [[nodiscard]] int Width() const { return m_width; }
    [[nodiscard]] int Height() const { return m_height; }
    [[nodiscard]] float PixelsPerUnit() const { return m_pixelsPerUnit; }
    [[nodiscard]] Vec2 WorldSize() const
    {
        return {m_width / m_pixelsPerUnit, m_height / m_pixelsPerUnit};
    }
    [[nodiscard]] const std::vector<uint8_t>& Pixels() const
    {
        if (m_paint)
            PaintNow();
        return m_pixels;
    }
    /// Pixels at each edge that a UI Image keeps unstretched when it draws the sprite at
    /// another size (nine-slice); 0 stretches the whole picture.
    int border = 0;
    /// Backend texture cache; opaque to the game.
    mutable void* backendTexture = nullptr;
    /// Set by the backend that fills backendTexture, so that a dying sprite frees it.
    static inline void (*releaseBackendTexture)(const Sprite&) = nullptr;
    ~Sprite();

private:
    void PaintNow() const;

    std::string m_name;
    int m_width = 0;
    int m_height = 0;
    float m_pixelsPerUnit = 100.0f;
    mutable std::vector<uint8_t> m_pixels;
    mutable std::function<std::vector<uint8_t>()> m_paint; // set until a deferred one is painted
};

/// Named sorting layers drawn in the order they were defined ("Default" is always first).
class SortingLayers
{
public:
    static void Define(const std::vector<std::string>& namesInOrder);
    /// Order of the layer; unknown names draw as "Default".
    [[nodiscard]] static int Order(const std::string& name);
    /// Appends a layer on top of the others unless it is already defined.
    static void Add(const std::string& name);
    [[nodiscard]] static const std::vector<std::string>& Names();
};

/// Draws a sprite at its object's transform. Draw order: sorting layer, then sortingOrder,
/// then depth (lower world z is nearer the viewer and drawn later).
class SpriteRenderer : public Behaviour<SpriteRenderer>
{
public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
    std::string sortingLayer = "Default";
    int sortingOrder = 0;
    /// When set, the sprite is stretched to this world size instead of its own.
    std::optional<Vec2> size;

    [[nodiscard]] Vec2 DrawSize() const;
    void SetAlpha(float alpha) { color.a = alpha; }

    void OnEnable() override;
    void OnDisable() override;

    /// Every enabled renderer, in no particular order (for the backend).
    [[nodiscard]] static const std::vector<SpriteRenderer*>& All();
};

/// Puts renderers in draw order, first drawn first (see SpriteRenderer); renderers that
/// tie keep their order.
void SortForDrawing(std::vector<SpriteRenderer*>& renderers);

} // namespace bv
